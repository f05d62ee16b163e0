"""A glimra strategy in Python: narrows exactly, then guesses the candidate that leaves
the most parts (the candidates split by the clues they would give), the first such in
list order. Run it with `scripts/run.sh glimra-pipe python3 examples/python/greedy.py`.
"""
import os
import sys
import time

import glimra_protocol

NO_GUESS = ("", "*****", "*****")  # the clues the harness sends with no guess behind them


def clues(guess, secret):
    """The grey letters, green and yellow patterns of `guess` against `secret`, exactly as
    the harness's clue functions give them (src/harness/clues.cpp)."""
    grey = "".join(c for c in guess if c not in secret)
    green = list("*****")
    for i in range(min(len(guess), len(secret), 5)):
        if guess[i] == secret[i]:
            green[i] = guess[i]
    yellow = list("*****")
    left = list(secret)
    for i, c in enumerate(guess):
        found = matched = False
        for j, s in enumerate(left):
            if c != s:
                continue
            if j == i:
                left[j] = "*"  # a green letter is not yellow for a later place
                matched = True
                break
            found = True
        if found and not matched and i < 5:
            yellow[i] = c
    return grey, "".join(green), "".join(yellow)


def parts(guess, candidates):
    return len({clues(guess, secret) for secret in candidates})


class Greedy:
    def __init__(self):
        self.chosen = {}  # the guess for a candidate list met before: a batch walks one tree

    def __call__(self, candidates, last, grey, green, yellow, tries, silent):
        # With no clues (a new game, whose `last` is still the previous game's word) or no
        # last guess, nothing is dropped.
        if last and (grey, green, yellow) != NO_GUESS:
            got = (grey, green, yellow)
            candidates = [w for w in candidates if clues(last, w) == got]
        if not candidates:
            return "", candidates
        key = tuple(candidates)
        guess = self.chosen.get(key)
        if guess is None:
            guess = candidates[0]
            if len(candidates) > 2:
                best = 0
                for word in candidates:
                    n = parts(word, candidates)
                    if n > best:
                        guess, best = word, n
            self.chosen[key] = guess
        if not silent:
            print("%d candidates, guessing %s" % (len(candidates), guess), file=sys.stderr)
        return guess, candidates


if __name__ == "__main__":
    strategy = Greedy()
    if os.environ.get("GREEDY_TIMES"):
        # How much of a run is the strategy's own work: the rest is the protocol and the harness.
        spent = [0.0]

        def timed(*args):
            start = time.perf_counter()
            try:
                return strategy(*args)
            finally:
                spent[0] += time.perf_counter() - start

        glimra_protocol.serve("greedy (Python)", timed)
        print("greedy.py: %.2f s in next_guess" % spent[0], file=sys.stderr)
    else:
        glimra_protocol.serve("greedy (Python)", strategy)
