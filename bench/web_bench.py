"""The assistant's page timed in headless Chromium: the first recommendation after a load,
each later answer while games are played by clicks, and the site's size. Run by
bench/web.sh, which builds the site first.

    web_bench.py SITE [--games N] [--runs N] [--seed S] [--languages es,uk,...]

SITE is a built site (scripts/web.sh build). The site is served by scripts/serve.mjs on
127.0.0.1. Prints figures only; exit status 1 when something could not run, 2 for bad usage.

Where the time goes is shown beside the totals: the page's fetches (resource timing), and
each call to the engine's worker as the page saw it (posted, answered) with the worker's own
`took` (the call's time inside the module). The calls are seen through a thin wrapper of
Worker put into the page before its scripts run; the page itself is driven by clicks only.
"""

import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "browser"))

from browser import chromedriver, chromium, game_marks, start_browser  # noqa: E402  pylint: disable=wrong-import-position

# Goals as (median, worst): the first recommendation in seconds after the navigation, cold
# and on a reload, and each later answer in ms from the click to the answer drawn.
GOAL_COLD_S = (0.25, None)
GOAL_WARM_S = (0.12, None)
GOAL_ANSWER_MS = (15, 50)
GOAL_SITE_BYTES = 1_000_000
MARK = "glimra-first-recommendation"
ANSWER = "glimra-answer"  # the page's measure of each submission to its answer shown
MAX_TRIES = 15  # a game still unsolved by then means the driver or the page is wrong

# Each call to the worker as the page sees it: when posted, when answered, and the worker's
# own `took`. Put in before the page's scripts, so the first call is seen too.
WATCH_WORKER = r"""
(() => {
  const Native = window.Worker;
  const calls = [];
  window.benchCalls = calls;
  window.benchWorkerMade = null;
  window.Worker = class extends Native {
    constructor(...args) {
      super(...args);
      window.benchWorkerMade = performance.now();
      this.addEventListener('message', (event) => {
        const c = calls.find((x) => x.id === event.data.id && x.answered === null);
        if (!c) return;
        c.answered = performance.now();
        c.took = event.data.took === undefined ? null : event.data.took;
        c.failed = event.data.error !== undefined;
      });
    }
    postMessage(message, ...rest) {
      // The compiled module handed to the worker is no call.
      if (message.call === undefined) return super.postMessage(message, ...rest);
      // answerOf(call, ...args) makes the call and hands back its answer's data.
      const data = message.call === 'answerOf';
      const call = data ? message.args[0] : message.call;
      const args = data ? message.args.slice(1) : message.args;
      calls.push({ id: message.id, call,
                   hard: call === 'start' ? Boolean(args[1]) : null,
                   posted: performance.now(), answered: null, took: null, failed: false });
      return super.postMessage(message, ...rest);
    }
  };
})();
"""


class BenchError(Exception):
    pass


# --- the server and the browser ------------------------------------------------------------


def serve(site):
    """node scripts/serve.mjs SITE 0; returns the process and the address it printed."""
    server = subprocess.Popen(["node", os.path.join(ROOT, "scripts", "serve.mjs"), site, "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    found = re.search(r"at (http://127\.0\.0\.1:\d+/)", line)
    if not found:
        server.kill()
        raise BenchError(f"the server did not start: {line.strip()} {server.stderr.read().strip()}")
    return server, found.group(1)


class Browser:
    """A headless Chromium on a fresh profile, watching the page's worker."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="glimra-web-bench.")
        self.driver = start_browser(self.profile)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_WORKER})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def wait_for(what, check, timeout=60.0):
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise BenchError(f"timed out waiting for {what}")
        time.sleep(0.005)


# --- the first recommendation ------------------------------------------------------------


def load(browser, url):
    """Navigates to the page and waits for its first recommendation. Returns the mark's
    startTime (ms from navigation start) with where the time went."""
    browser.driver.get(url)
    mark = wait_for("the first recommendation", lambda: browser.js(
        f"const m = performance.getEntriesByName('{MARK}'); "
        "const s = document.getElementById('status').textContent; "
        "return m.length ? m[0].startTime : (s.startsWith('The engine could not') ? -1 : null);"))
    if mark < 0:
        raise BenchError(browser.js("return document.getElementById('status').textContent"))
    detail = browser.js("""
        const nav = performance.getEntriesByType('navigation')[0];
        const fetches = {};
        for (const r of performance.getEntriesByType('resource')) {
          fetches[r.name.replace(/^.*\\//, '')] = [r.startTime, r.responseEnd];
        }
        const calls = window.benchCalls || [];
        const start = calls.find((c) => c.call === 'start');
        return { html: nav.responseEnd, dom: nav.domContentLoadedEventEnd, fetches,
                 worker: window.benchWorkerMade, start, calls: calls.length };""")
    return mark, detail


def first_recommendation(url, runs):
    cold, warm, details, warm_details = [], [], [], []
    for _ in range(runs):
        with Browser() as browser:
            mark, detail = load(browser, url)
            cold.append(mark)
            details.append(detail)
    with Browser() as browser:
        load(browser, url)  # the first load, already counted above in its kind
        for _ in range(runs):
            mark, detail = load(browser, url)
            warm.append(mark)
            warm_details.append(detail)
    return cold, warm, details, warm_details


def phase(values):
    values = [v for v in values if v is not None]
    return f"{statistics.median(values):7.1f}" if values else "      -"


def show_first_detail(details, kind):
    """The median moment (ms from navigation start) of each step of the loads of `kind`."""
    def fetched(d, name, end):
        span = d["fetches"].get(name)
        return span[1 if end else 0] if span else None

    def start_field(d, field):
        return d["start"][field] if d["start"] and d["start"][field] is not None else None

    def module_ready(d):
        # The worker answers 'start' once its module is ready and the call has run; when the
        # answer comes later than posted + took, the difference waited for the module.
        s = d["start"]
        if not s or s["answered"] is None or s["took"] is None:
            return None
        return s["answered"] - s["took"]

    rows = [
        ("page (HTML) received", [d["html"] for d in details]),
        ("engine's worker created", [d["worker"] for d in details]),
        ("app.js fetched", [fetched(d, "app.js", True) for d in details]),
        ("dictionary.txt asked / received", None),
        ("book-assist.txt asked / received", None),
        ("'start' posted to the worker", [start_field(d, "posted") for d in details]),
        ("module ready (start answered - took)", [module_ready(d) for d in details]),
        ("'start' answered", [start_field(d, "answered") for d in details]),
        ("  of which 'start' ran in the module", [start_field(d, "took") for d in details]),
    ]
    print(f"  where the time goes ({kind} loads, median ms from navigation start):")
    for label, values in rows:
        if values is None:
            name = label.split()[0]
            asked = phase([fetched(d, name, False) for d in details])
            got = phase([fetched(d, name, True) for d in details])
            print(f"    {label:40} {asked} / {got.strip()}")
        else:
            print(f"    {label:40} {phase(values)}")


# --- later answers -----------------------------------------------------------------------


def settled(browser, calls_before, needed):
    """Whether the page is idle again after an action that made the worker calls `needed`
    (in order, after the first `calls_before`), with every call answered."""
    return browser.js("""
        const [before, needed] = arguments;
        const calls = window.benchCalls.slice(before);
        if (calls.some((c) => c.answered === null)) return false;
        let k = 0;
        for (const c of calls) if (k < needed.length && c.call === needed[k]) ++k;
        if (k < needed.length) return false;
        const status = document.getElementById('status');
        return status.textContent === 'Ready.' && !status.classList.contains('busy');""",
        calls_before, needed)


def call_count(browser):
    return browser.js("return window.benchCalls.length")


def play_game(browser, secret, pause=0.0):
    """Plays the recommended words against `secret` by clicks until it is solved, waiting
    `pause` seconds before marking each row (a player reading the answer)."""
    driver = browser.driver
    for _ in range(MAX_TRIES):
        if pause:
            time.sleep(pause)
        word = browser.js("return [...document.querySelectorAll('#current-row .tile')]"
                          ".map((t) => t.textContent).join('')")
        if not re.fullmatch(r"[^\W\d_]{5}", word):
            raise BenchError(f"the current row holds {word!r}, not a word")
        marks = game_marks(word, secret)
        tiles = driver.find_elements("css selector", "#current-row .tile")
        for tile, mark in zip(tiles, marks):
            for _ in range(".yg".index(mark)):
                tile.click()
        shown = browser.js("return [...document.querySelectorAll('#current-row .tile')]"
                           ".map((t) => t.dataset.mark).join(' ')")
        expected = " ".join({".": "grey", "y": "yellow", "g": "green"}[m] for m in marks)
        if shown != expected:
            raise BenchError(f"marks {marks} for {word} against {secret} show as {shown}")
        before = call_count(browser)
        driver.find_element("id", "submit").click()
        wait_for(f"the answer to {word} {marks}", lambda b=before: settled(browser, b, ["play", "state"]))
        error = browser.js("const e = document.getElementById('row-error'); return e.hidden ? '' : e.textContent")
        if error:
            raise BenchError(f"{word} {marks} against {secret}: {error}")
        if marks == "ggggg":
            if not browser.js("return document.querySelector('#board .row.won') !== null"):
                raise BenchError(f"{secret} solved, but the board shows no win")
            driver.find_element("id", "submit").click()  # "Next game"
            wait_for("the next game's board", lambda: browser.js(
                "return document.querySelector('#board .row.won') === null && "
                "document.querySelector('#current-row') !== null"))
            return
    raise BenchError(f"{secret} was not solved in {MAX_TRIES} tries")


def switch_hard(browser):
    before = call_count(browser)
    browser.driver.find_element("id", "hard-mode").click()
    wait_for("hard mode's session", lambda: settled(browser, before, ["start", "state"]))
    hard = browser.js("return window.benchCalls.slice(arguments[0]).find((c) => c.call === 'start').hard",
                      before)
    if not hard or not browser.js("return document.getElementById('hard-mode').checked"):
        raise BenchError("the hard-mode box did not start a hard-mode session")


def answer_times(browser):
    """The page's time of every answer so far (ms from submission to answer shown)."""
    return browser.js(f"return performance.getEntriesByName('{ANSWER}', 'measure').map((m) => m.duration)")


def later_answers(url, secrets, pause=0.0):
    """Plays every secret in normal mode, then in hard mode. Returns per mode the page's
    timings and the worker's own times of the 'play' calls."""
    result = {}
    with Browser() as browser:
        load(browser, url)
        for mode in ("normal", "hard"):
            if mode == "hard":
                switch_hard(browser)
            timings_before = len(answer_times(browser))
            calls_before = call_count(browser)
            for number, secret in enumerate(secrets, 1):
                play_game(browser, secret, pause)
                print(f"\r  {mode}: game {number}/{len(secrets)}", end="", file=sys.stderr, flush=True)
            print(file=sys.stderr)
            timings = answer_times(browser)[timings_before:]
            took = browser.js("return window.benchCalls.slice(arguments[0])"
                              ".filter((c) => c.call === 'play').map((c) => c.took)", calls_before)
            state_took = browser.js("return window.benchCalls.slice(arguments[0])"
                                    ".filter((c) => c.call === 'state').map((c) => c.took)", calls_before)
            result[mode] = (timings, took, state_took)
    return result


def language_answers(url, site, codes, games, seed):
    """For each language code: a fresh page switched to that language plays `games` of its
    words (drawn with `seed`) in normal mode. Returns per code the page's timings and the
    worker's own times of the 'play' calls."""
    result = {}
    for code in codes:
        path = os.path.join(site, "languages", code, "dictionary.txt")
        if not os.path.isfile(path):
            raise BenchError(f"the site has no language {code} ({path})")
        with open(path, encoding="utf-8") as text:
            words = sorted(set(text.read().split()))
        secrets = random.Random(seed).sample(words, min(games, len(words)))
        with Browser() as browser:
            load(browser, url)
            before = call_count(browser)
            browser.js("const s = document.getElementById('language'); s.value = arguments[0]; "
                       "s.dispatchEvent(new Event('change'));", code)
            wait_for(f"the {code} session", lambda: settled(browser, before, ["start", "state"]))
            timings_before = len(answer_times(browser))
            calls_before = call_count(browser)
            for number, secret in enumerate(secrets, 1):
                play_game(browser, secret)
                print(f"\r  {code}: game {number}/{len(secrets)}", end="", file=sys.stderr, flush=True)
            print(file=sys.stderr)
            timings = answer_times(browser)[timings_before:]
            took = browser.js("return window.benchCalls.slice(arguments[0])"
                              ".filter((c) => c.call === 'play').map((c) => c.took)", calls_before)
            result[code] = (timings, took)
    return result


# --- the site's size ---------------------------------------------------------------------


def file_size(path):
    with open(path, "rb") as data:
        raw = len(data.read())
    return raw, len(subprocess.run(["gzip", "-9c", path], check=True, capture_output=True).stdout)


def site_size(site):
    """(name, raw, gzip) of each file at the site's root, then of each language's files
    together (languages/CODE.txt and languages/CODE/), which the page fetches only once
    that language is chosen."""
    files = []
    for name in sorted(os.listdir(site)):
        if os.path.isfile(os.path.join(site, name)):
            files.append((name, *file_size(os.path.join(site, name))))
    languages = os.path.join(site, "languages")
    if os.path.isdir(languages):
        codes = sorted(n[:-4] for n in os.listdir(languages) if n.endswith(".txt"))
        for code in codes:
            paths = [os.path.join(languages, f"{code}.txt")]
            folder = os.path.join(languages, code)
            if os.path.isdir(folder):
                paths += [os.path.join(folder, n) for n in sorted(os.listdir(folder))]
            sizes = [file_size(p) for p in paths]
            files.append((f"languages/{code}* ({len(paths)} file{'s' if len(paths) > 1 else ''})", sum(r for r, _ in sizes), sum(g for _, g in sizes)))
    return files


# --- figures -----------------------------------------------------------------------------


def percentile(values, p):
    """The nearest-rank percentile."""
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * p // 100))
    return ordered[int(rank) - 1]


def verdict(median, worst, goal):
    """`goal`: (median, worst), either None when it has no goal."""
    most_median, most_worst = goal
    median_met = most_median is None or median <= most_median
    worst_met = most_worst is None or worst <= most_worst
    if median_met and worst_met:
        return "met"
    if median_met:
        return "median met, max over"
    return "max met, median over" if worst_met and most_worst is not None else "missed"


def goal_text(goal, unit):
    most_median, most_worst = goal
    parts = ([f"median {most_median} {unit}"] if most_median is not None else []) + \
            ([f"max {most_worst} {unit}"] if most_worst is not None else [])
    return "at most " + ", ".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site")
    parser.add_argument("--games", type=int, default=20)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seed", type=int, default=2024)
    parser.add_argument("--pause", type=float, default=0.0,
                        help="seconds waited before marking each row, as a player reads the answer (default 0)")
    parser.add_argument("--languages", default="",
                        help="language codes, comma-separated: each plays --games games of its own list too")
    args = parser.parse_args()
    if args.games < 1 or args.runs < 1:
        parser.error("--games and --runs need a number above 0")
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        parser.error(f"{args.site} holds no built site (index.html)")
    missing = [name for name, found in (("chromium", chromium()), ("chromedriver", chromedriver()),
                                        ("node", shutil.which("node")), ("gzip", shutil.which("gzip")))
               if not found]
    if missing:
        raise BenchError("missing: " + ", ".join(missing))

    with open(os.path.join(args.site, "dictionary.txt"), encoding="utf-8") as text:
        words = sorted({w.lower() for w in text.read().split() if re.fullmatch(r"[A-Za-z]{5}", w)})
    secrets = random.Random(args.seed).sample(words, min(args.games, len(words)))

    server, url = serve(args.site)
    try:
        print(f"site {args.site} served at {url}")
        print(f"chromium: {subprocess.run([chromium(), '--version'], capture_output=True, text=True).stdout.strip()}")
        print(f"\nfirst recommendation: mark {MARK}'s startTime, {args.runs} loads each")
        cold, warm, details, warm_details = first_recommendation(url, args.runs)
        for kind, values in (("cold (fresh profile)", cold), ("warm (reload)", warm)):
            print(f"  {kind:22} min {min(values):6.1f} ms  median {statistics.median(values):6.1f} ms  "
                  f"max {max(values):6.1f} ms   [{', '.join(f'{v:.0f}' for v in values)}]")
        show_first_detail(details, "cold")
        show_first_detail(warm_details, "warm")

        print(f"\nlater answers: {len(secrets)} games per mode (seed {args.seed}: {' '.join(secrets[:5])} ...), "
              f"{args.pause:g} s before each row")
        answers = later_answers(url, secrets, args.pause)
        for mode, (timings, took, state_took) in answers.items():
            print(f"  {mode:6} {len(timings):3} answers: median {statistics.median(timings):6.1f} ms  "
                  f"p95 {percentile(timings, 95):6.1f} ms  max {max(timings):6.1f} ms")
            print(f"         worker's own time of 'play': median {statistics.median(took):6.1f} ms  "
                  f"p95 {percentile(took, 95):6.1f}  max {max(took):6.1f};  'state': median "
                  f"{statistics.median(state_took):5.1f}  max {max(state_took):5.1f}")
        codes = [c for c in args.languages.split(",") if c]
        by_language = language_answers(url, args.site, codes, args.games, args.seed) if codes else {}
        for code, (timings, took) in by_language.items():
            print(f"  {code:6} {len(timings):3} answers: median {statistics.median(timings):6.1f} ms  "
                  f"p95 {percentile(timings, 95):6.1f} ms  max {max(timings):6.1f} ms;  worker's own "
                  f"'play': median {statistics.median(took):6.1f}  max {max(took):6.1f}")
    finally:
        server.terminate()
        server.wait()

    files = site_size(args.site)
    print("\nsite size (bytes)")
    print(f"  {'file':28} {'raw':>9} {'gzip -9':>9}")
    for name, raw, packed in files:
        print(f"  {name:28} {raw:9} {packed:9}")
    total_raw = sum(f[1] for f in files)
    total_gzip = sum(f[2] for f in files)
    print(f"  {'total':28} {total_raw:9} {total_gzip:9}")
    root_gzip = sum(f[2] for f in files if not f[0].startswith("languages/"))
    print(f"  {'without languages/':28} {'':9} {root_gzip:9}")

    normal, hard = answers["normal"][0], answers["hard"][0]
    print("\nsummary                         measured                                   goal")
    for label, values, goal in (("first recommendation, cold", cold, GOAL_COLD_S),
                                ("first recommendation, warm", warm, GOAL_WARM_S)):
        med, worst = statistics.median(values) / 1000, max(values) / 1000
        print(f"  {label:28}  median {med:5.3f} s   max {worst:5.3f} s"
              f"{'':16}{goal_text(goal, 's')}: {verdict(med, worst, goal)}")
    for label, values in (("later answers, normal", normal), ("later answers, hard", hard),
                          *((f"later answers, {code}", t) for code, (t, _took) in by_language.items())):
        med, worst = statistics.median(values), max(values)
        print(f"  {label:28}  median {med:5.1f} ms  p95 {percentile(values, 95):5.1f} ms  max {worst:5.1f} ms"
              f"   {goal_text(GOAL_ANSWER_MS, 'ms')}: {verdict(med, worst, GOAL_ANSWER_MS)}")
    print(f"  {'site, gzip -9':28}  {total_gzip:,} bytes ({total_raw:,} raw; {root_gzip:,} without languages/) "
          f"at most {GOAL_SITE_BYTES:,}: {'met' if total_gzip <= GOAL_SITE_BYTES else 'missed'}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BenchError as error:
        print(f"web_bench.py: {error}", file=sys.stderr)
        sys.exit(1)
