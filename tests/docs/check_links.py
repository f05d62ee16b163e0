#!/usr/bin/env python3
"""Every relative link of the project's Markdown files leads somewhere.

  check_links.py [SOURCE_DIR]

Reads every Markdown file of the source tree (those git knows, tracked or new and not
ignored; without git, a walk that leaves out hidden and build folders) and checks each
inline link, image and reference definition outside code: a relative path must name a file
or folder that exists, and an #anchor, in the same file or in another Markdown file, must
name one of that file's headings as the common renderers make them (lower case, spaces to
hyphens, punctuation dropped, -1, -2 for a repeated heading). Links with a scheme (http:,
https:, mailto:) are not followed. Prints one line per dead link, FILE:LINE: TARGET: why,
and ends with status 1 when there is one, 0 when there is none, 2 for bad usage.
"""
import os
import re
import subprocess
import sys
import unicodedata
from urllib.parse import unquote

USAGE = "Usage: check_links.py [SOURCE_DIR]\n"

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:[ \t]*(<[^>]*>|\S+)")
HTML_LINK = re.compile(r"""<(?:a|img)\s[^>]*?(?:href|src)=["']([^"']+)["']""", re.I)
HTML_ID = re.compile(r"""<[a-zA-Z][^>]*\s(?:id|name)=["']([^"']+)["']""")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")
CODE_SPAN = re.compile(r"(`+)(.+?)\1", re.S)


def markdown_files(root):
    """The Markdown files of the tree, as paths relative to root."""
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"],
                             check=True, capture_output=True).stdout.decode().strip()
        if os.path.realpath(top) != os.path.realpath(root):
            raise OSError("not the top of a work tree")
        listed = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard", "-z", "--", "*.md"],
            check=True, capture_output=True).stdout.decode()
        # A file deleted in the work tree but still in the index is no page to check.
        return sorted(p for p in set(listed.split("\0")) if p and os.path.isfile(os.path.join(root, p)))
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, subfolders, names in os.walk(root):
            subfolders[:] = sorted(d for d in subfolders if not d.startswith((".", "build")) and d != "__pycache__")
            found += [os.path.relpath(os.path.join(folder, n), root) for n in names if n.endswith(".md")]
        return sorted(found)


def prose_lines(text):
    """(line number, line) of every line outside fenced code blocks."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        opened = FENCE.match(line)
        if fence is None and opened:
            fence = opened.group(1)
        elif fence is not None:
            if opened and opened.group(1)[0] == fence[0] and len(opened.group(1)) >= len(fence) \
                    and not line.strip()[len(opened.group(1)):].strip():
                fence = None
        else:
            yield number, line


def heading_text(raw):
    """A heading's text as rendered: links, images, tags and emphasis reduced to their words,
    code spans to their text as it stands."""
    spans = []

    def keep(match):
        spans.append(match.group(2).strip())
        return f"\0{len(spans) - 1}\0"

    text = CODE_SPAN.sub(keep, raw)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    text = re.sub(r"(\*+|(?<![\w])_+|_+(?![\w]))", "", text)
    return re.sub(r"\0(\d+)\0", lambda m: spans[int(m.group(1))], text)


def slug(text):
    """The anchor a renderer gives a heading: lower case, punctuation dropped, spaces to hyphens."""
    kept = []
    for c in heading_text(text).strip().lower():
        category = unicodedata.category(c)
        if c in " -_" or category[0] in "LNM":
            kept.append(c)
    return "".join(kept).replace(" ", "-")


def anchors(text):
    """Every anchor a file offers: its headings' slugs (with -1, -2 for repeats) and HTML ids."""
    found = set()
    seen = {}
    previous = None
    for _, line in prose_lines(text):
        heading = ATX_HEADING.match(line)
        underline = SETEXT_UNDERLINE.match(line)
        title = None
        if heading:
            title = heading.group(2) or ""
        elif underline and previous is not None and previous.strip() and not ATX_HEADING.match(previous) \
                and not previous.lstrip().startswith(("|", "-", "*", ">")):
            title = previous.strip()
        if title is not None:
            base = slug(title)
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        found.update(HTML_ID.findall(line))
        previous = line
    return found


def link_targets(line):
    """The targets of the inline links and images of a line (in Markdown or as HTML tags), or
    of a reference definition."""
    definition = REFERENCE_DEFINITION.match(line)
    if definition:
        yield definition.group(1).strip("<>")
        return
    line = CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)
    yield from HTML_LINK.findall(line)
    for match in re.finditer(r"\]\(", line):
        # The destination runs to the parenthesis that closes this one.
        start = match.end()
        depth, end = 1, start
        while end < len(line) and depth:
            depth += {"(": 1, ")": -1}.get(line[end], 0)
            end += 1
        if depth:
            continue
        inside = line[start:end - 1].strip()
        if inside.startswith("<"):
            yield inside[1:inside.find(">")] if ">" in inside else inside[1:]
        elif inside:
            yield inside.split()[0]


def check(root):
    """The dead links of the tree: (file, line, target, why)."""
    root = os.path.abspath(root)
    files = markdown_files(root)
    anchor_cache = {}

    def anchors_of(path):
        if path not in anchor_cache:
            with open(path, encoding="utf-8") as f:
                anchor_cache[path] = anchors(f.read())
        return anchor_cache[path]

    dead = []
    for name in files:
        path = os.path.join(root, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for number, line in prose_lines(text):
            for target in link_targets(line):
                if SCHEME.match(target):
                    continue
                file_part, _, anchor = target.partition("#")
                if file_part.startswith("/"):
                    destination = os.path.join(root, file_part.lstrip("/"))
                elif file_part:
                    destination = os.path.join(os.path.dirname(path), file_part)
                else:
                    destination = path
                destination = os.path.normpath(unquote(destination))
                anchor = unquote(anchor)
                if not os.path.exists(destination):
                    dead.append((name, number, target, "no such file or folder"))
                elif anchor:
                    if not destination.endswith(".md") or os.path.isdir(destination):
                        dead.append((name, number, target, "an anchor into a file that is not Markdown"))
                    elif anchor not in anchors_of(destination):
                        dead.append((name, number, target, "no heading of that anchor"))
    return files, dead


def write_out(text):
    """Writes text to standard output; False, with one line on standard error, when it cannot."""
    if sys.stdout is None:
        sys.stderr.write("check_links.py: write error: standard output is closed\n")
        return False
    try:
        sys.stdout.write(text)
        sys.stdout.flush()
        return True
    except OSError as error:
        sys.stderr.write(f"check_links.py: write error: {error.strerror}\n")
        return False


def main(argv):
    if len(argv) == 2 and argv[1] in ("--help", "-h"):
        return 0 if write_out(USAGE) else 1
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        sys.stderr.write(USAGE)
        return 2
    root = argv[1] if len(argv) == 2 else "."
    if not os.path.isdir(root):
        sys.stderr.write(f"check_links.py: {root}: not a folder\n")
        return 2
    files, dead = check(root)
    if not files:
        sys.stderr.write(f"check_links.py: no Markdown file under {root}\n")
        return 1
    report = "".join(f"{name}:{number}: {target}: {why}\n" for name, number, target, why in dead)
    if not write_out(report + f"{len(files)} Markdown files, {len(dead)} dead links\n"):
        return 1
    return 1 if dead else 0


if __name__ == "__main__":
    code = main(sys.argv)
    try:
        if sys.stdout is not None:
            sys.stdout.close()  # nothing left for the interpreter to fail on at exit
    except OSError:
        pass
    sys.exit(code)
