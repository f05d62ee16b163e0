#!/usr/bin/env python3
"""The frontier between common and rare secrets: for each setting of the tiers' chances,
the self-play over every word of the shipped tiers (normal mode, no book, so that every
setting is played alike), the shipped words' average tries against the rarer words'.

  bench/frontier.py [--run] [CSV] [SVG]

With --run the settings are played again with build/assist_selfplay and the CSV written;
the SVG is drawn from the CSV (default docs/frontier.csv and docs/frontier.svg).
"""
import re
import subprocess
import sys

SHIPPED = 4667
RARE = 2081 + 4658 + 6052
TIERS = ["dictionary.txt", "dictionary-large.txt", "dictionary-huge.txt", "dictionary-insane.txt"]
SETTINGS = ["0.97,0.02,0.006,0.004", "0.95,0.035,0.01,0.005", "0.93,0.04,0.015,0.015", "0.9,0.05,0.025,0.025",
            "0.85,0.07,0.04,0.04", "0.75,0.125,0.0625,0.0625", "0.6,0.2,0.1,0.1", "0.25,0.25,0.25,0.25"]


def run(csv):
    rows = [line for line in open(csv) if line.startswith("#") or line.startswith("widening")]
    for chances in SETTINGS:
        out = subprocess.run(["build/assist_selfplay", "--tiers", *TIERS, "--book", "none",
                              "--chances", chances], capture_output=True, text=True).stdout
        tiers = re.findall(r"tier \d, \d+ words: total (\d+), average [\d.]+, over six (\d+)", out)
        if len(tiers) != 4:
            sys.exit(f"frontier: no tier figures for {chances}:\n{out}")
        totals = [int(t) for t, _ in tiers]
        over = [int(o) for _, o in tiers]
        label = chances.split(",")[0] + (" (default)" if chances == "0.9,0.05,0.025,0.025" else "")
        rows.append(f"{label},{chances.replace(',', '/')},{totals[0]},{over[0]},{sum(totals[1:])},{sum(over[1:])},"
                    f"{over[1]},{over[2]},{over[3]}\n")
        print(rows[-1], end="", flush=True)
    with open(csv, "w") as out:
        out.writelines(rows)


def draw(csv, svg):
    points = []
    for line in open(csv):
        if line.startswith("#") or not line.strip():
            continue
        f = line.strip().split(",")
        points.append((f[0], int(f[2]) / SHIPPED, int(f[4]) / RARE, int(f[3]), int(f[5])))
    width, height, left, bottom, top, right = 640, 420, 70, 50, 30, 30
    xs = [p[2] for p in points]
    ys = [p[1] for p in points]
    x0, x1 = min(xs) - 0.02, max(xs) + 0.02
    y0, y1 = min(ys) - 0.02, max(ys) + 0.02
    sx = lambda x: left + (x - x0) / (x1 - x0) * (width - left - right)
    sy = lambda y: height - bottom - (y - y0) / (y1 - y0) * (height - bottom - top)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'font-family="sans-serif" font-size="12">',
             f'<rect width="{width}" height="{height}" fill="white"/>',
             f'<line x1="{left}" y1="{height - bottom}" x2="{width - right}" y2="{height - bottom}" stroke="black"/>',
             f'<line x1="{left}" y1="{top}" x2="{left}" y2="{height - bottom}" stroke="black"/>',
             f'<text x="{(width + left) / 2}" y="{height - 12}" text-anchor="middle">'
             f'average tries of the {RARE:,} rarer words (large, huge, insane)</text>',
             f'<text x="16" y="{(height - bottom + top) / 2}" text-anchor="middle" '
             f'transform="rotate(-90 16 {(height - bottom + top) / 2})">average tries of the {SHIPPED:,} shipped words</text>']
    for k in range(6):
        x = x0 + (x1 - x0) * k / 5
        y = y0 + (y1 - y0) * k / 5
        parts.append(f'<text x="{sx(x):.1f}" y="{height - bottom + 16}" text-anchor="middle">{x:.2f}</text>')
        parts.append(f'<text x="{left - 6}" y="{sy(y) + 4:.1f}" text-anchor="end">{y:.2f}</text>')
    chances = [p for p in points if not p[0].startswith("widening")]
    path = " ".join(f"{sx(p[2]):.1f},{sy(p[1]):.1f}" for p in sorted(chances, key=lambda p: p[2]))
    parts.append(f'<polyline points="{path}" fill="none" stroke="#3b7dd8" stroke-width="1.5"/>')
    # Close points are labelled above and below in turn, the old point to its left.
    for k, (name, y, x, over, rareOver) in enumerate(sorted(points, key=lambda p: p[2])):
        old = name.startswith("widening")
        colour = "#c0392b" if old else "#3b7dd8"
        parts.append(f'<circle cx="{sx(x):.1f}" cy="{sy(y):.1f}" r="{5 if old else 4}" fill="{colour}"/>')
        label = name.split(" ")[0] if not old else "the widening of old"
        anchor = "end" if old else "middle"
        dy = -10 if k % 2 == 0 else 18
        parts.append(f'<text x="{sx(x) - (8 if old else 0):.1f}" y="{sy(y) + dy:.1f}" fill="{colour}" '
                     f'text-anchor="{anchor}">{label}</text>')
    parts.append(f'<text x="{width - right}" y="{top}" text-anchor="end">each point: the shipped words\' chance</text>')
    parts.append("</svg>\n")
    with open(svg, "w") as out:
        out.write("\n".join(parts))


def main():
    args = sys.argv[1:]
    measure = "--run" in args
    args = [a for a in args if a != "--run"]
    csv = args[0] if args else "docs/frontier.csv"
    svg = args[1] if len(args) > 1 else "docs/frontier.svg"
    if measure:
        run(csv)
    draw(csv, svg)


if __name__ == "__main__":
    main()
