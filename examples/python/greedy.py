"""A glimra strategy in Python: narrows exactly, then guesses the candidate that leaves
the most parts (the candidates split by the clues they would give), the first such in
list order. Run it with `scripts/run.sh glimra-pipe python3 examples/python/greedy.py`.
"""
import os
import sys
import time

# The package glimra lives in python/ of the source tree: importable from there with no
# install step (PYTHONPATH=python does the same).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))
from glimra import NO_CLUES, clues, serve  # noqa: E402


def parts(guess, candidates):
    return len({clues(guess, secret) for secret in candidates})


class Greedy:
    def __init__(self):
        self.chosen = {}  # the guess for a candidate list met before: a batch walks one tree

    def __call__(self, candidates, last, grey, green, yellow, tries, silent):
        # With no clues (a new game, whose `last` is still the previous game's word) or no
        # last guess, nothing is dropped.
        if last and (grey, green, yellow) != NO_CLUES:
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

        serve(timed, "greedy (Python)")
        print("greedy.py: %.2f s in next_guess" % spent[0], file=sys.stderr)
    else:
        serve(strategy, "greedy (Python)")
