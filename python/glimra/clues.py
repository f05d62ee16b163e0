"""The clues of a guess against a secret: the harness's three strings, and the real game's
counted colours. Words are str of five characters (bytes read as Latin-1)."""

EMPTY = "*****"
# The clues sent with no guess behind them: the first call of every game.
NO_CLUES = ("", EMPTY, EMPTY)


def clues(guess, secret):
    """(grey, green, yellow) as the harness gives them (docs/protocol.md, "The clues").

    grey: each letter of the guess that the secret lacks, in guess order, once per
    occurrence. green: the guess's letter where guess and secret agree, "*" elsewhere.
    yellow: the guess's letter where it is not green and the secret holds it at another
    place that is not a green place before it, "*" elsewhere. Copies are not counted.
    """
    grey = "".join([c for c in guess if c not in secret])
    green = []
    yellow = []
    # The secret's letters still seen by later places: a green place is blotted out.
    left = list(secret)
    for i in range(5):
        c = guess[i] if i < len(guess) else None
        if c is not None and i < len(secret) and c == secret[i]:
            green.append(c)
            yellow.append("*")
            left[i] = None
        else:
            green.append("*")
            yellow.append(c if c is not None and c in left else "*")
    return grey, "".join(green), "".join(yellow)


def marks(guess, secret):
    """The real game's colours as five marks, g (green), y (yellow) and . (grey).

    Greens first; then, left to right, a letter is yellow while the secret still holds a
    copy of it that no green and no earlier yellow has used.
    """
    out = ["."] * 5
    unused = {}
    for g, s, i in zip(guess, secret, range(5)):
        if g == s:
            out[i] = "g"
        else:
            unused[s] = unused.get(s, 0) + 1
    for i, g in enumerate(guess[:5]):
        if out[i] != "g" and unused.get(g, 0) > 0:
            out[i] = "y"
            unused[g] -= 1
    return "".join(out)
