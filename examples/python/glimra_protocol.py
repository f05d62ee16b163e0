"""The strategy's side of glimra's line protocol (docs/protocol.md), standard library only.

Copy this file beside your strategy and call serve(name, next_guess), where
next_guess(candidates, last_guess, grey, green, yellow, tries, silent) returns the guess
and the narrowed candidates (a list, or the very list it was given when nothing is
dropped). Write anything you want to show to sys.stderr: standard output carries the
protocol.
"""
import sys

VERSION = 1


def _field(line, key):
    """The value of "key value" (or "" for "key" alone); ValueError for another line."""
    if line == key:
        return ""
    if line.startswith(key + " "):
        return line[len(key) + 1:]
    raise ValueError("expected %r, got %r" % (key, line))


def serve(name, next_guess, stdin=None, stdout=None):
    stdin = stdin or sys.stdin.buffer
    stdout = stdout or sys.stdout.buffer
    # Bytes in, bytes out: words and clues pass unchanged whatever their encoding.
    lines = (raw.rstrip(b"\n").decode("latin-1") for raw in stdin)
    write = stdout.write

    def read(key):
        line = next(lines, None)
        if line is None:
            raise ValueError("the input ended in a message")
        return _field(line, key)

    if read("glimra") != str(VERSION):
        raise ValueError("protocol version not %d" % VERSION)
    read("end")
    write(("glimra %d\nname %s\nend\n" % (VERSION, name)).encode("latin-1"))
    stdout.flush()
    dictionary, returned = [], []
    for first in lines:
        if first != "guess":
            raise ValueError("a request begins %r" % first)
        listed = read("candidates")
        if listed == "dictionary":
            given = dictionary
        elif listed == "returned":
            given = returned
        elif listed.startswith("dictionary "):
            dictionary = [next(lines) for _ in range(int(listed[11:]))]
            given = dictionary
        else:
            given = [next(lines) for _ in range(int(listed))]
        last, grey, green, yellow = read("last"), read("grey"), read("green"), read("yellow")
        tries, silent = int(read("try")), read("silent") == "1"
        read("end")
        guess, kept = next_guess(given, last, grey, green, yellow, tries, silent)
        if kept is given or kept == given:
            reply = "guess %s\ncandidates same\nend\n" % guess
        else:
            reply = "guess %s\ncandidates %d\n%s\nend\n" % (guess, len(kept), "\n".join(kept)) if kept else \
                "guess %s\ncandidates 0\nend\n" % guess
        write(reply.encode("latin-1"))
        stdout.flush()
        returned = kept
