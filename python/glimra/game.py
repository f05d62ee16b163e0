"""One game at a time under the harness's rules, for trying a strategy without the harness."""
import os
import random
from collections import namedtuple

from .clues import NO_CLUES, clues

MAX_TRIES = 50  # the harness's limit; a game not won by then is lost
_HERE = os.path.dirname(os.path.abspath(__file__))
# The tree's dictionary, beside the package's folder.
DICTIONARY = os.path.normpath(os.path.join(_HERE, "..", "..", "dictionary.txt"))

Step = namedtuple("Step", "grey green yellow tries done found")


def load_dictionary(path=None):
    """The words of a dictionary file as the harness reads it: every whitespace-separated
    token of exactly five bytes, in file order (as Latin-1 text)."""
    with open(path or DICTIONARY, "rb") as f:
        return [w.decode("latin-1") for w in f.read().split() if len(w) == 5]


class Game:
    """game = Game(); game.reset(); step = game.step("crane") until step.done.

    step(guess) gives the clues of the guess (the strings the harness would send with the
    next call), the tries made so far (this guess included: 1 after the first), whether the
    game is over and whether it was won; a strategy called by hand after a step gets
    tries=step.tries + 1, the number of the guess it is asked for, as the harness sends. The
    dictionary is loaded once and shared by every game, never copied.
    """

    def __init__(self, dictionary=None, max_tries=MAX_TRIES):
        words = dictionary if dictionary is not None else load_dictionary()
        self.dictionary = tuple(words)
        self._words = frozenset(self.dictionary)
        self.max_tries = max_tries
        self._random = random.Random()
        self.secret = None
        self.tries = 0
        self.done = True
        self.clues = NO_CLUES

    def reset(self, secret=None, seed=None):
        """Starts a game of `secret`, or of a word drawn from the dictionary (by `seed`
        when given, so that the same seed draws the same word). Returns the secret."""
        if seed is not None:
            self._random.seed(seed)
        if secret is None:
            if not self.dictionary:
                raise ValueError("the dictionary is empty")
            secret = self.dictionary[self._random.randrange(len(self.dictionary))]
        elif secret not in self._words:
            raise ValueError("%r is not a word of the dictionary" % secret)
        self.secret, self.tries, self.done, self.clues = secret, 0, False, NO_CLUES
        return secret

    def step(self, guess):
        """Plays one guess, which must be a word of the dictionary."""
        if self.done:
            raise ValueError("the game is over: reset() starts another")
        if guess not in self._words:
            raise ValueError("%r is not a word of the dictionary" % guess)
        self.tries += 1
        found = guess == self.secret
        self.done = found or self.tries >= self.max_tries
        self.clues = clues(guess, self.secret)
        return Step(*self.clues, self.tries, self.done, found)
