"""The Python package against the C++ harness: its clues and marks equal the harness's on
some hundreds of pairs, and its Game replays a glimra-pipe batch (served by the package's
serve()) with the same clues at every call.

    python_package_test.py ORACLE GLIMRA_PIPE DICTIONARY
    python_package_test.py --strategy RECORD     (the recording strategy it runs)
"""
import json
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))
import glimra  # noqa: E402

# Words whose letters repeat, in the guess, the secret or both, and a letter green at one
# place and present at another: every pair of them is checked.
TRICKY = ["speed", "abide", "geese", "eerie", "mamma", "madam", "lever", "eagle", "sassy",
          "asses", "llama", "allay", "crane", "react", "erase", "sheep"]


def recording_strategy(record):
    """Narrows exactly by the package's clues and guesses the last candidate; writes each
    request and its guess as one JSON line."""
    out = open(record, "w")

    def strategy(candidates, last, grey, green, yellow, tries, silent):
        if last and (grey, green, yellow) != glimra.NO_CLUES:
            candidates = [w for w in candidates if glimra.clues(last, w) == (grey, green, yellow)]
        guess = candidates[-1] if candidates else ""
        out.write(json.dumps([last, grey, green, yellow, tries, guess]) + "\n")
        out.flush()
        return guess, candidates

    strategy.name = "recorder (Python)"
    glimra.serve(strategy)


def check_pairs(oracle, words):
    rnd = random.Random(7)
    pairs = [(g, s) for g in TRICKY for s in TRICKY]
    pairs += [(rnd.choice(words), rnd.choice(words)) for _ in range(300)]
    text = "".join("%s %s\n" % pair for pair in pairs)
    got = subprocess.run([oracle], input=text, capture_output=True, text=True, check=True).stdout
    failures = 0
    for line, (guess, secret) in zip(got.splitlines(), pairs):
        grey, green, yellow, marks = line.split(" ", 2)[2].split("|")
        mine = glimra.clues(guess, secret) + (glimra.marks(guess, secret),)
        if mine != (grey, green, yellow, marks):
            print("%s against %s: harness %r, package %r" % (guess, secret, (grey, green, yellow, marks), mine))
            failures += 1
    assert len(got.splitlines()) == len(pairs), "the oracle answered %d of %d pairs" % (len(got.splitlines()), len(pairs))
    return failures


def check_games(pipe, words):
    rnd = random.Random(11)
    chosen = rnd.sample(words, 40)
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "dictionary.txt"), "w") as f:
            f.write("\n".join(chosen) + "\n")
        record = os.path.join(tmp, "record.jsonl")
        run = subprocess.run([pipe, sys.executable, os.path.abspath(__file__), "--strategy", record], cwd=tmp,
                             input="y\n", capture_output=True, text=True, timeout=300)
        assert run.returncode == 0, run.stderr
        calls = [json.loads(line) for line in open(record)]
    won = re.findall(r"secret word ([a-z]+) in ([0-9]+) tries", run.stdout)
    games = []
    for call in calls:
        if call[4] == 1:
            games.append([])
        games[-1].append(call)
    assert len(games) == len(chosen) == len(won), (len(games), len(won))
    game = glimra.Game(chosen)
    for secret, calls, (reported, tries) in zip(chosen, games, won):
        game.reset(secret=secret)
        step = None
        for call, following in zip(calls, calls[1:] + [None]):
            step = game.step(call[5])
            if following is not None and tuple(following[1:4]) != tuple(step[:3]):
                print("%s, try %d: harness %r, Game %r" % (secret, step.tries, following[1:4], step[:3]))
                failures += 1
        if not (step.found and step.done and reported == secret and step.tries == int(tries)):
            print("%s: Game ends %r, the harness reports %s in %s" % (secret, step, reported, tries))
            failures += 1
    return failures


def check_extras():
    """serve() with game_info and options: the handshake asks for them, the harness's
    option values replace the defaults before the first request, and each call gets the
    game's number and the limit; without them the handshake is the plain one."""
    import io
    request = "guess\ncandidates dictionary 2\ncrane\nslate\nlast\ngrey\ngreen *****\nyellow *****\ntry 1\nsilent 1\n"
    given = ("glimra 1\nend\noptions\noption depth 3\noption note two words\nend\n" + request +
             "game 7\nlimit 50\nend\n").encode()
    calls, options = [], {"depth": "1", "note": "", "spare": "x"}

    def strategy(candidates, last, grey, green, yellow, tries, silent, game, limit):
        calls.append((dict(options), game, limit))
        return candidates[0], candidates

    out = io.BytesIO()
    glimra.serve(strategy, "extras", io.BytesIO(given), out, game_info=True, options=options)
    expected = ("glimra 1\nname extras\nwants game limit\noption depth 1\noption note\noption spare x\nend\n"
                "guess crane\ncandidates same\nend\n")
    failures = 0
    if out.getvalue().decode() != expected:
        print("the extras' exchange: %r" % out.getvalue())
        failures += 1
    if calls != [({"depth": "3", "note": "two words", "spare": "x"}, 7, 50)]:
        print("the extras' calls: %r" % calls)
        failures += 1
    plain = io.BytesIO()
    glimra.serve(lambda c, *rest: (c[0], c), "plain", io.BytesIO(("glimra 1\nend\n" + request + "end\n").encode()), plain)
    if plain.getvalue() != b"glimra 1\nname plain\nend\nguess crane\ncandidates same\nend\n":
        print("the plain exchange: %r" % plain.getvalue())
        failures += 1
    return failures


def check_wrong_answers():
    """A strategy that returns something other than a (guess, narrowed) pair stops serve()
    with an error naming the shape it should have, whatever it returned instead."""
    import io
    given = ("glimra 1\nend\nguess\ncandidates dictionary 2\ncrane\nslate\nlast\ngrey\n"
             "green *****\nyellow *****\ntry 1\nsilent 1\nend\n").encode()
    failures = 0
    for answer in ["crane", ("crane", ["crane"], 1), None, (["crane"], "crane"), ("crane", "crane")]:
        try:
            glimra.serve(lambda *call: answer, "wrong", io.BytesIO(given), io.BytesIO())
            why = "no error"
        except TypeError as error:
            why = "" if "should return a (guess, narrowed) pair" in str(error) else str(error)
        except Exception as error:  # pylint: disable=broad-except
            why = "%s: %s" % (type(error).__name__, error)
        if why:
            print("a strategy returning %r: %s" % (answer, why))
            failures += 1
    return failures


def main():
    if sys.argv[1] == "--strategy":
        recording_strategy(sys.argv[2])
        return 0
    oracle, pipe, dictionary = sys.argv[1:4]
    words = glimra.load_dictionary(dictionary)
    assert glimra.Game().dictionary == tuple(words), "Game() does not load the tree's dictionary"
    failures = check_extras() + check_wrong_answers() + check_pairs(oracle, words) + check_games(pipe, words)
    print("%d differences" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
