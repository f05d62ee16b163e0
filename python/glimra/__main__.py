"""python3 -m glimra: the clues of a pair, and the speed of a batch of games."""
import argparse
import sys
import time

from . import Game, clues, load_dictionary, marks

DESCRIPTION = """\
The package for glimra strategies in Python (import glimra): the harness's clue
strings, the real game's marks, serve(strategy) for glimra-pipe, and Game.

commands:
  clues GUESS SECRET   the grey letters, green and yellow patterns the harness sends,
                       and the real game's marks (g green, y yellow, . grey)
  batch                plays every word of the dictionary once with a fixed rule (the
                       dictionary's first words in order) and reports games a minute
"""


def _batch(dictionary_path):
    words = load_dictionary(dictionary_path)
    game = Game(words)
    order = game.dictionary
    start = time.perf_counter()
    won = tries = 0
    for secret in order:
        game.reset(secret=secret)
        k = 0
        while True:
            step = game.step(order[k % len(order)])
            k += 1
            if step.done:
                break
        won += step.found
        tries += step.tries
    spent = time.perf_counter() - start
    print("games: %d, found: %d, tries: %d" % (len(order), won, tries))
    print("%.3f s, %.0f games a minute" % (spent, len(order) * 60 / spent if spent > 0 else float("inf")))


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m glimra", description=DESCRIPTION,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["clues", "batch"])
    parser.add_argument("words", nargs="*")
    parser.add_argument("--dictionary", metavar="FILE", help="the word list (default: the tree's dictionary.txt)")
    args = parser.parse_args(argv)
    if args.command == "clues":
        if len(args.words) != 2 or any(len(w) != 5 for w in args.words):
            parser.error("clues needs a guess and a secret of five letters each")
        grey, green, yellow = clues(*args.words)
        print("grey %s\ngreen %s\nyellow %s\nmarks %s" % (grey, green, yellow, marks(*args.words)))
    else:
        if args.words:
            parser.error("batch takes no words")
        try:
            _batch(args.dictionary)
        except OSError as error:
            print("python3 -m glimra: %s" % error, file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
