"""The strategy's side of the line protocol (docs/protocol.md): serve(strategy) answers
the harness's requests until its input ends."""
import sys

VERSION = 1


class ProtocolError(ValueError):
    """A request that breaks the protocol."""


def _field(line, key):
    """The value of "key value" (or "" for "key" alone)."""
    if line == key:
        return ""
    if line is not None and line.startswith(key + " "):
        return line[len(key) + 1:]
    raise ProtocolError("expected %r, got %r" % (key, line))


def _name_of(strategy):
    name = getattr(strategy, "name", None)
    if isinstance(name, str) and name:
        return name
    return getattr(strategy, "__name__", type(strategy).__name__)


def _pair(answer, name):
    """The (guess, narrowed) a strategy returned, or a TypeError that says what was
    expected: a bare word or a triple would otherwise fail deep in the unpacking."""
    if isinstance(answer, (tuple, list)) and len(answer) == 2 and isinstance(answer[0], str) \
            and not isinstance(answer[1], str):
        return answer
    raise TypeError("strategy %s returned %s; it should return a (guess, narrowed) pair: "
                    "the guess a string, narrowed a list of the candidates"
                    % (name, _short(answer)))


def _short(value):
    text = repr(value)
    return text if len(text) <= 60 else text[:57] + "..."


def serve(strategy, name=None, stdin=None, stdout=None, game_info=False, options=None):
    """Answers every request with strategy(candidates, last, grey, green, yellow, tries,
    silent), which returns (guess, narrowed): narrowed is a list of words of candidates,
    or candidates itself when nothing is dropped. tries is the number of the guess being
    asked for, from 1 (the guesses made so far, plus one). The name sent in the handshake is
    `name`, else strategy.name, else the function's or class's name.

    With game_info the handshake asks for the game's number in the run and the try
    limit, and the strategy is called with them too, as the keywords game and limit.
    `options` (a dict of option names to default strings) declares the strategy's
    options; the values the harness sends (glimra-pipe --option NAME=VALUE) replace the
    defaults in that dict before the first request.

    The harness never narrows the list itself: the candidates of a call are the list the
    last reply returned, and the clues describe only `last`. At the first call of a game
    (tries 1) the candidates are the dictionary and the clues are NO_CLUES.
    Standard output carries the protocol: write diagnostics to sys.stderr.
    """
    name = name or _name_of(strategy)
    stdin = stdin or sys.stdin.buffer
    stdout = stdout or sys.stdout.buffer
    # Bytes in, bytes out: words and clues pass unchanged whatever their encoding.
    lines = (raw.rstrip(b"\n").rstrip(b"\r").decode("latin-1") for raw in stdin)
    write = stdout.write

    def read(key):
        return _field(next(lines, None), key)

    def words(count):
        listed = [next(lines, None) for _ in range(int(count))]
        if listed and listed[-1] is None:
            raise ProtocolError("the input ended in a list")
        return listed

    if read("glimra") != str(VERSION):
        raise ProtocolError("protocol version not %d" % VERSION)
    read("end")
    hello = "glimra %d\nname %s\n" % (VERSION, name)
    if game_info:
        hello += "wants game limit\n"
    for option, default in (options or {}).items():
        hello += ("option %s %s" % (option, default)).rstrip(" ") + "\n"
    write((hello + "end\n").encode("latin-1"))
    stdout.flush()
    dictionary, returned = [], []
    for first in lines:
        if first == "options":
            for line in iter(lambda: next(lines, None), "end"):
                option, _, value = _field(line, "option").partition(" ")
                if options is not None:
                    options[option] = value
            continue
        if first != "guess":
            raise ProtocolError("a request begins %r" % first)
        listed = read("candidates")
        if listed == "dictionary":
            given = dictionary
        elif listed == "returned":
            given = returned
        elif listed.startswith("dictionary "):
            dictionary = words(listed[11:])
            given = dictionary
        else:
            given = words(listed)
        last, grey, green, yellow = read("last"), read("grey"), read("green"), read("yellow")
        tries, silent = int(read("try")), read("silent") == "1"
        if game_info:
            game, limit = int(read("game")), int(read("limit"))
        read("end")
        if game_info:
            answer = strategy(given, last, grey, green, yellow, tries, silent, game=game, limit=limit)
        else:
            answer = strategy(given, last, grey, green, yellow, tries, silent)
        guess, kept = _pair(answer, name)
        if kept is given or kept == given:
            reply = "guess %s\ncandidates same\nend\n" % guess
        else:
            kept = list(kept)
            body = "".join(w + "\n" for w in kept)
            reply = "guess %s\ncandidates %d\n%send\n" % (guess, len(kept), body)
        write(reply.encode("latin-1"))
        stdout.flush()
        # A list returned unchanged stays the same object: `given is returned` next time.
        returned = given if (kept is given or kept == given) else kept
