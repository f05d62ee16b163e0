#!/usr/bin/env python3
"""Writes src/text/unicodeTables.cpp, the Unicode tables of src/text, from the Unicode
Character Database files of Debian's unicode-data package.

    python3 tools/unicode/make-tables.py [--data /usr/share/unicode] [--out src/text]

Read: UnicodeData.txt (general category, combining class, canonical decompositions, simple
case mappings), CompositionExclusions.txt and DerivedNormalizationProps.txt (the full
composition exclusions, computed here and checked against the derived property, and the
code points whose NFC quick check is not Yes). Standard library only; the output depends on
nothing but the files read, so that the tests can regenerate it and compare.
"""

import argparse
import pathlib
import re
import sys

LETTER_CATEGORIES = {"Lu", "Ll", "Lt", "Lm", "Lo"}
MARK_CATEGORIES = {"Mn", "Mc", "Me"}
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3


def fail(message):
    print(f"make-tables.py: {message}", file=sys.stderr)
    sys.exit(1)


def read_version(path):
    """The Unicode version of a file from its first line, e.g. '# CompositionExclusions-15.0.0.txt'."""
    with open(path, encoding="utf-8") as f:
        first = f.readline()
    match = re.match(r"#\s*\S+-(\d+\.\d+\.\d+)\.txt", first)
    if not match:
        fail(f"{path}: no version in its first line")
    return match.group(1)


def data_lines(path):
    """The fields of each line of a UCD file, its comment and blank lines left out."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def code_range(text):
    first, _, last = text.partition("..")
    return int(first, 16), int(last or first, 16)


def read_unicode_data(path):
    """Per code point: (category, combining class, decomposition field, upper, lower).
    The First/Last pairs (CJK ideographs, Hangul syllables, ...) are spread over their range."""
    points = {}
    range_start = None
    for fields in data_lines(path):
        if len(fields) < 15:
            fail(f"{path}: a line of {len(fields)} fields: {';'.join(fields)}")
        cp = int(fields[0], 16)
        record = (fields[2], int(fields[3]), fields[5],
                  int(fields[12], 16) if fields[12] else None,
                  int(fields[13], 16) if fields[13] else None)
        name = fields[1]
        if name.endswith(", First>"):
            range_start = cp
            continue
        if name.endswith(", Last>"):
            if range_start is None:
                fail(f"{path}: {fields[0]} ends a range never begun")
            for point in range(range_start, cp + 1):
                points[point] = record
            range_start = None
            continue
        points[cp] = record
    return points


def ranges_of(points, predicate):
    """The sorted inclusive ranges of the code points for which predicate holds."""
    ranges = []
    for cp in sorted(points):
        if not predicate(points[cp]):
            continue
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    return ranges


def valued_ranges(values):
    """Inclusive ranges of consecutive code points of one value: [first, last, value]."""
    ranges = []
    for cp in sorted(values):
        if ranges and ranges[-1][1] == cp - 1 and ranges[-1][2] == values[cp]:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp, values[cp]])
    return ranges


def derived_properties(path):
    """Full_Composition_Exclusion and the code points whose NFC_QC is No or Maybe."""
    exclusions, not_yes = set(), set()
    for fields in data_lines(path):
        first, last = code_range(fields[0])
        if fields[1] == "Full_Composition_Exclusion":
            exclusions.update(range(first, last + 1))
        elif fields[1] == "NFC_QC" and fields[2] in ("N", "M"):
            not_yes.update(range(first, last + 1))
    return exclusions, not_yes


def case_runs(mapping):
    """The case mappings {code point: mapped} as runs (first, last, delta, step): every
    step-th code point from first to last maps to itself plus delta, and no other code point
    in between has a mapping, so that the runs never overlap. Most mappings come in runs (a
    block of capitals, or capitals and small letters taking turns), so there are a few
    hundred runs for over a thousand mappings, and the module a first visit fetches is the
    smaller for it."""
    points = sorted(mapping)
    runs = []
    at = 0
    while at < len(points):
        first = last = points[at]
        delta = mapping[first] - first
        step = 1
        nxt = at + 1
        if nxt < len(points) and points[nxt] - first in (1, 2) and mapping[points[nxt]] - points[nxt] == delta:
            step = points[nxt] - first
            # points is sorted: the next one lying step on means none lies between.
            while nxt < len(points) and points[nxt] == last + step and mapping[points[nxt]] - points[nxt] == delta:
                last = points[nxt]
                nxt += 1
        runs.append((first, last, delta, step))
        at = nxt
    # Checked on every code point: the runs give the mapping exactly.
    lookup = {}
    for first, last, delta, step in runs:
        for cp in range(first, last + 1):
            if cp in lookup:
                fail(f"case runs overlap at U+{cp:04X}")
            lookup[cp] = cp + delta if (cp - first) % step == 0 else None
    if {cp: to for cp, to in lookup.items() if to is not None} != mapping:
        fail("the case runs differ from the mappings")
    return runs


def hex_list(items, per_line, indent="    "):
    lines = []
    for start in range(0, len(items), per_line):
        lines.append(indent + " ".join(items[start:start + per_line]))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default="/usr/share/unicode", help="folder of the UCD files")
    parser.add_argument("--out", default=str(pathlib.Path(__file__).resolve().parents[2] / "src" / "text"),
                        help="folder unicodeTables.cpp is written to")
    args = parser.parse_args()
    data = pathlib.Path(args.data)
    for name in ("UnicodeData.txt", "CompositionExclusions.txt", "DerivedNormalizationProps.txt"):
        if not (data / name).is_file():
            fail(f"{data / name} not found (Debian: apt-get install unicode-data)")

    version = read_version(data / "DerivedNormalizationProps.txt")
    if read_version(data / "CompositionExclusions.txt") != version:
        fail("CompositionExclusions.txt and DerivedNormalizationProps.txt are of different versions")

    points = read_unicode_data(data / "UnicodeData.txt")
    letters = ranges_of(points, lambda p: p[0] in LETTER_CATEGORIES)
    marks = ranges_of(points, lambda p: p[0] in MARK_CATEGORIES)
    classes = valued_ranges({cp: p[1] for cp, p in points.items() if p[1] != 0})
    lower = case_runs({cp: p[4] for cp, p in points.items() if p[4] is not None and p[4] != cp})
    upper = case_runs({cp: p[3] for cp, p in points.items() if p[3] is not None and p[3] != cp})

    # Canonical decompositions: those without a <tag>, one or two code points each. The
    # Hangul syllables decompose by arithmetic and are left out.
    decompositions = {}
    for cp, p in points.items():
        if not p[2] or p[2].startswith("<"):
            continue
        parts = [int(part, 16) for part in p[2].split()]
        if len(parts) not in (1, 2):
            fail(f"U+{cp:04X}: a canonical decomposition of {len(parts)} code points")
        decompositions[cp] = parts

    # The full composition exclusions: the listed ones, the singletons and the decompositions
    # that begin with a non-starter; they must be the derived property exactly.
    excluded = {cp for fields in data_lines(data / "CompositionExclusions.txt")
                for cp in range(code_range(fields[0])[0], code_range(fields[0])[1] + 1)}
    for cp, parts in decompositions.items():
        if len(parts) == 1 or points[cp][1] != 0 or points.get(parts[0], ("", 0))[1] != 0:
            excluded.add(cp)
    derived_exclusions, nfc_not_yes = derived_properties(data / "DerivedNormalizationProps.txt")
    if excluded != derived_exclusions:
        fail("the computed composition exclusions differ from Full_Composition_Exclusion: "
             + " ".join(f"U+{cp:04X}" for cp in sorted(excluded ^ derived_exclusions)))
    compositions = sorted((parts[0], parts[1], cp) for cp, parts in decompositions.items()
                          if cp not in excluded)
    # unicode.cpp skips its look-ups below these.
    if min(decompositions) < 0xC0 or classes[0][0] < 0x300 or min(nfc_not_yes) < 0x300:
        fail("a code point below U+00C0 decomposes, or one below U+0300 combines or fails "
             "the NFC quick check: src/text/unicode.cpp assumes none does")
    quick = ranges_of({cp: None for cp in nfc_not_yes}, lambda _: True)

    out = []
    out.append(f"""\
// Generated by tools/unicode/make-tables.py from the Unicode {version} character database of
// Debian's unicode-data package (UnicodeData.txt, CompositionExclusions.txt,
// DerivedNormalizationProps.txt); do not edit. Made again with:
//   python3 tools/unicode/make-tables.py
// Every table is sorted by its first column, for binary search.
#include "text/unicodeTables.h"

namespace glimra::unicode {{

namespace {{

""")

    spans = []

    def table(name, element, rows, per_line, comment):
        out.append(f"// {comment}\n")
        out.append(f"constexpr {element} {name}Table[] = {{\n{hex_list(rows, per_line)}\n}};\n\n")
        spans.append(f"const std::span<const {element}> {name}{{{name}Table}};\n")

    table("letters", "Range", [f"{{0x{a:X}, 0x{b:X}}}," for a, b in letters], 6,
          "General category Lu, Ll, Lt, Lm or Lo.")
    table("marks", "Range", [f"{{0x{a:X}, 0x{b:X}}}," for a, b in marks], 6,
          "General category Mn, Mc or Me.")
    table("combiningClasses", "ClassRange", [f"{{0x{a:X}, 0x{b:X}, {c}}}," for a, b, c in classes], 5,
          "Canonical combining classes other than 0.")
    table("nfcQuickCheck", "Range", [f"{{0x{a:X}, 0x{b:X}}}," for a, b in quick], 6,
          "Code points whose NFC quick check is No or Maybe.")
    table("decompositions", "Decomposition",
          [f"{{0x{cp:X}, 0x{parts[0]:X}, 0x{parts[1] if len(parts) == 2 else 0:X}}},"
           for cp, parts in sorted(decompositions.items())], 4,
          "Canonical decompositions, one level (0 for no second code point); Hangul apart.")
    table("compositions", "Composition", [f"{{0x{a:X}, 0x{b:X}, 0x{c:X}}}," for a, b, c in compositions], 4,
          "Canonical compositions by (first, second), the full composition exclusions left out.")
    table("lowercase", "CaseRun", [f"{{0x{a:X}, 0x{b:X}, {d}, {k}}}," for a, b, d, k in lower], 4,
          "Simple lowercase mappings, as runs.")
    table("uppercase", "CaseRun", [f"{{0x{a:X}, 0x{b:X}, {d}, {k}}}," for a, b, d, k in upper], 4,
          "Simple uppercase mappings, as runs.")

    out.append("}  // namespace\n\n")
    out.extend(spans)
    out.append("\n}  // namespace glimra::unicode\n")

    target = pathlib.Path(args.out)
    target.mkdir(parents=True, exist_ok=True)
    (target / "unicodeTables.cpp").write_text("".join(out), encoding="utf-8")


if __name__ == "__main__":
    main()
