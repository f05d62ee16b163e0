"""The scoreboard's page in a real browser (headless Chromium driven by Selenium).

    scoreboard_page_test.py SCORE_SH PROGRAM_A PROGRAM_B PNG
        Runs score.sh --html on a small dictionary, opens the page over a loopback HTTP
        server and checks it: valid HTML (tidy), no console error, nothing fetched but
        the page itself, one bar series per program with the counts of the CSV written on
        its bars and a colour of its own that goes by its name (the same on a page that
        lists the programs the other way round), the
        table as score.sh prints it, the hardest words and the dictionary's figures.
        Then saves the whole page as PNG.
    scoreboard_page_test.py --render PAGE PNG
        Only the picture of a page already written (for the README's screenshot).
    scoreboard_page_test.py --check-tools
        Says what is missing to run the above; exit status 1 if anything is.

Needs chromium (or GLIMRA_CHROMIUM), chromedriver (or GLIMRA_CHROMEDRIVER), tidy and
Python's selenium package (Debian: chromium chromium-driver tidy python3-selenium; run
with /usr/bin/python3). When one is missing the test is skipped (exit status 77), unless
GLIMRA_REQUIRE_BROWSER=1, as in CI, which makes it a failure.
"""

import collections
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

from browser import (Failures, SiteHandler, missing_tools, missing_tools_status, open_page, report_tools, serve,
                     start_browser)


# 22 tests: "cigar" twice, words with 'z' that glimra-first never finds (lost words).
DICTIONARY = """cigar rebut sissy humph awake blush focal evade naval serve
heath dwarf zesty model karma stink cigar grade jazzy
quiet
fizzy bench
"""
WORDS = 22
TOP = 5


def screenshot(driver, png):
    """The whole page, as tall as it is."""
    height = driver.execute_script("return document.documentElement.scrollHeight")
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1040, "height": height, "deviceScaleFactor": 1, "mobile": False})
    driver.save_screenshot(png)


def png_facts(png):
    """Width, height and the number of distinct bytes of its pixel rows (a blank page has
    very few)."""
    with open(png, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    width, height = struct.unpack(">II", data[16:24])
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    return width, height, len(set(zlib.decompress(b"".join(chunks))))


def render(page, png):
    folder = os.path.dirname(os.path.abspath(page))
    server = serve(folder)
    with tempfile.TemporaryDirectory() as profile:
        driver = start_browser(profile)
        try:
            open_page(driver, f"http://127.0.0.1:{server.server_port}/{os.path.basename(page)}")
            screenshot(driver, png)
        finally:
            driver.quit()
            server.shutdown()


def read_csv(path):
    """The program names and, per program, its tries per test (51 is a lost word)."""
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split(",") for line in f]
    names = rows[0][1:]
    return names, rows[1:]


def text_table(report, names):
    """The table rows of score.sh's own report, by program: its cells split on spaces."""
    rows = {}
    for line in report.splitlines():
        cells = line.split()
        if cells and cells[0] in names and cells[0] not in rows:
            rows[cells[0]] = cells
    return rows


PAGE_FACTS = """
const bars = g => [...g.querySelectorAll('rect.bar')].map(r => {
    const box = r.getBoundingClientRect();
    return {tries: r.dataset.tries, count: Number(r.dataset.count), x: box.x, width: box.width,
            height: box.height};
});
return {
    doctype: document.doctype ? document.doctype.name : null,
    icon: (document.querySelector('link[rel=icon]') || {}).href || null,
    resources: performance.getEntriesByType('resource').map(e => e.name),
    series: [...document.querySelectorAll('svg g.series')].map(g => ({program: g.dataset.program,
                                                                     fill: g.getAttribute('fill'),
                                                                     counts: [...g.querySelectorAll('text.count')].map(
                                                                         t => Number(t.textContent)),
                                                                     bars: bars(g)})),
    keys: [...document.querySelectorAll('#results tbody tr')].map(tr => [tr.dataset.program,
                                                                     getComputedStyle(tr.querySelector('.key')).color]),
    legend: [...document.querySelectorAll('svg .legend text')].map(t => [t.textContent,
                                                                     t.previousElementSibling.getAttribute('fill')]),
    axisTitles: [...document.querySelectorAll('svg .axis .title')].map(t => t.textContent),
    lostLabel: [...document.querySelectorAll('svg .lost-group text')].map(t => t.textContent),
    table: [...document.querySelectorAll('#results tbody tr')].map(
        tr => [...tr.cells].map(td => td.textContent.replace(/\\u25a0/g, '').trim())),
    hardest: [...document.querySelectorAll('#hardest tbody tr')].map(
        tr => [...tr.cells].map(td => td.textContent)),
    hardestHead: [...document.querySelectorAll('#hardest thead th')].map(th => th.textContent),
    wordCount: (document.getElementById('word-count') || {}).textContent,
    hash: (document.getElementById('dictionary-hash') || {}).textContent,
    versions: (document.getElementById('versions') || {}).textContent,
};
"""


def check_series(failures, facts, names, tries):
    """One series per program, in order, whose bars are the CSV's counts, drawn to one
    scale, with the lost words right of every other bar."""
    failures.check([s["program"] for s in facts["series"]] == names,
                   f"series {[s['program'] for s in facts['series']]}, expected {names}")
    for column, series in enumerate(facts["series"][:len(names)]):
        counts = collections.Counter(capped(int(row[column + 1])) for row in tries)
        shown = {bar["tries"]: bar["count"] for bar in series["bars"]}
        failures.check(shown == dict(counts), f"{series['program']}: bars {shown}, expected {dict(counts)}")
        failures.check(all(bar["width"] > 0 and bar["height"] > 0 for bar in series["bars"]),
                       f"{series['program']}: a bar is not drawn")
        failures.check(series["counts"] == [bar["count"] for bar in series["bars"]],
                       f"{series['program']}: counts written {series['counts']}, bars {series['bars']}")
        scales = [bar["height"] / bar["count"] for bar in series["bars"] if bar["height"] > 3]
        failures.check(max(scales) - min(scales) < 0.5 if scales else False,
                       f"{series['program']}: bars not on one scale: {scales}")
    # Apart: further right than a group for one try more than the worst would stand.
    apart = []
    for series in facts["series"]:
        found = sorted((int(bar["tries"]), bar["x"]) for bar in series["bars"] if bar["tries"] != "lost")
        lost = [bar["x"] for bar in series["bars"] if bar["tries"] == "lost"]
        if len(found) >= 2 and lost:
            pitch = (found[-1][1] - found[0][1]) / (found[-1][0] - found[0][0])
            worst = max(int(row[column + 1]) for row in tries for column in range(len(names))
                        if int(row[column + 1]) != 51)
            apart.append(lost[0] - (found[-1][1] + (worst + 1 - found[-1][0]) * pitch))
    failures.check(apart and min(apart) >= 10, f"the lost words are not drawn apart: {apart}")
    failures.check(facts["lostLabel"] == ["lost"], f"lost group labels: {facts['lostLabel']}")
    failures.check(facts["axisTitles"] == ["words", "tries to find the word"], f"axis titles: {facts['axisTitles']}")


def capped(tries):
    """The chart's group of a word: its tries up to 10, "11+" past them, or "lost"."""
    return "lost" if tries == 51 else (str(tries) if tries <= 10 else "11+")


def rgb(colour):
    """#rrggbb as the browser's computed "rgb(r, g, b)"."""
    return "rgb(%d, %d, %d)" % tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def check_colours(failures, facts, reversed_page):
    """Each program has one colour of its own in the chart, the legend and the table, the
    same on a page that lists the programs the other way round: it goes by the name."""
    fills = {s["program"]: s["fill"] for s in facts["series"]}
    failures.check(len(set(fills.values())) == len(fills), f"two programs share a colour: {fills}")
    failures.check(dict(facts["legend"]) == fills, f"legend {facts['legend']}, series {fills}")
    failures.check({name: colour for name, colour in facts["keys"]} == {n: rgb(c) for n, c in fills.items()},
                   f"table keys {facts['keys']}, series {fills}")
    with open(reversed_page, encoding="utf-8") as f:
        other = dict(re.findall(r'<g class="series" data-program="([^"]*)" fill="([^"]*)"', f.read()))
    failures.check(other == fills and list(other) == list(reversed(list(fills))),
                   f"the reversed page's colours {other}, this page's {fills}")


def check_hardest(failures, facts, names, tries):
    """The TOP words with the most tries of all programs together, each once, most first."""
    failures.check(facts["hardestHead"] == ["#", "word"] + names + ["all"], f"hardest head {facts['hardestHead']}")
    total = collections.defaultdict(int)
    for row in tries:
        total[row[0]] = max(total[row[0]], sum(int(t) for t in row[1:]))
    shown = [(row[1], int(row[-1])) for row in facts["hardest"]]
    failures.check(len(shown) == TOP and len({word for word, _ in shown}) == TOP, f"hardest words: {shown}")
    failures.check(all(total[word] == figure for word, figure in shown), f"hardest words' totals: {shown}")
    failures.check(all(a[1] >= b[1] for a, b in zip(shown, shown[1:])), f"hardest words not most first: {shown}")
    failures.check(not shown or min(f for _, f in shown) >= sorted(total.values())[-TOP],
                   f"a harder word is left out: {shown}")
    lost_cells = [row for row in facts["hardest"] if "lost" in row[2:-1]]
    failures.check(bool(lost_cells), "no lost word among the hardest")


def run_test(score, programs, png):
    failures = Failures()
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as profile:
        dictionary = os.path.join(work, "dictionary.txt")
        with open(dictionary, "w", encoding="utf-8") as f:
            f.write(DICTIONARY)
        page = os.path.join(work, "page", "scoreboard.html")
        os.mkdir(os.path.dirname(page))
        csv = os.path.join(work, "score.csv")
        run = subprocess.run([score, "--dictionary", dictionary, "--csv", csv, "--html", page, "--top", str(TOP),
                              *programs], cwd=work, capture_output=True, text=True, check=False)
        if not failures.check(run.returncode == 0 and os.path.exists(page),
                              f"score.sh --html failed ({run.returncode}): {run.stderr}"):
            return 1
        names, tries = read_csv(csv)
        reversed_page = os.path.join(work, "reversed.html")
        again = subprocess.run([score, "--dictionary", dictionary, "--csv", csv + ".2", "--html", reversed_page,
                                *reversed(programs)], cwd=work, capture_output=True, text=True, check=False)
        failures.check(again.returncode == 0, f"score.sh --html, the programs reversed, failed: {again.stderr}")

        tidy = subprocess.run(["tidy", "-q", "-e", page], capture_output=True, text=True, check=False)
        failures.check(tidy.returncode == 0, f"tidy finds the page invalid: {tidy.stderr}")

        server = serve(os.path.dirname(page))
        driver = start_browser(profile)
        try:
            open_page(driver, f"http://127.0.0.1:{server.server_port}/scoreboard.html")
            log = driver.get_log("browser")
            facts = driver.execute_script(PAGE_FACTS)
            screenshot(driver, png)
        finally:
            driver.quit()
            server.shutdown()

        for entry in log:
            print(f"console {entry['level']}: {entry['message']}")
        failures.check(not [e for e in log if e["level"] in ("SEVERE", "ERROR")], "errors in the console")
        failures.check(SiteHandler.requests == ["/scoreboard.html"], f"requests made: {SiteHandler.requests}")
        failures.check(facts["resources"] == [], f"resources fetched: {facts['resources']}")
        failures.check(facts["doctype"] == "html", f"doctype {facts['doctype']}")
        failures.check((facts["icon"] or "").startswith("data:image/"), f"favicon {facts['icon']}")

        check_series(failures, facts, names, tries)
        check_colours(failures, facts, reversed_page)

        expected = text_table(run.stdout, names)
        for row in facts["table"]:
            failures.check(" ".join(row).split() == expected.get(row[0]),
                           f"table row {row}, score.sh prints {expected.get(row[0])}")
        failures.check([row[0] for row in facts["table"]] == names, f"table rows {facts['table']}")

        check_hardest(failures, facts, names, tries)

        with open(dictionary, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        version = subprocess.run([score, "--version"], capture_output=True, text=True, check=True).stdout.strip()
        failures.check(facts["wordCount"] == str(WORDS), f"word count {facts['wordCount']}")
        failures.check(facts["hash"] == digest, f"dictionary hash {facts['hash']}, expected {digest}")
        failures.check(version in (facts["versions"] or ""), f"no '{version}' among the versions")

    picture = png_facts(png)
    failures.check(picture is not None and picture[0] >= 1000 and picture[1] > 900 and picture[2] > 20,
                   f"the screenshot {png}: {picture}")
    print(f"screenshot: {png}")
    if failures.count == 0:
        print("the scoreboard's page loads cleanly and shows every program's series")
    return 1 if failures.count else 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--check-tools":
        return report_tools()
    if len(argv) == 4 and argv[1] == "--render":
        missing = missing_tools()
        if missing:
            print("missing " + "; ".join(missing), file=sys.stderr)
            return 1
        render(argv[2], argv[3])
        return 0
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    status = missing_tools_status()
    if status is not None:
        return status
    return run_test(argv[1], argv[2:4], argv[4])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
