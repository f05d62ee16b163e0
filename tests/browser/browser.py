"""Headless Chromium for the page tests and benchmarks: what is missing to run it, a
browser started and a page opened the same way for each of them, a loopback server for a
page's folder, the tests' tally of failures, and the game's marks for a secret."""

import collections
import functools
import http.server
import importlib.util
import os
import shutil
import sys
import threading
import time


def missing_tools():
    """The names of what is missing, with where it comes from."""
    missing = []
    if not chromium():
        missing.append("chromium (Debian package chromium, or GLIMRA_CHROMIUM)")
    if not chromedriver():
        missing.append("chromedriver (Debian package chromium-driver, or GLIMRA_CHROMEDRIVER)")
    if not shutil.which("tidy"):
        missing.append("tidy (Debian package tidy)")
    if importlib.util.find_spec("selenium") is None:
        missing.append(f"Python's selenium for {sys.executable} (Debian package python3-selenium, "
                       "with /usr/bin/python3)")
    return missing


def chromium():
    """The browser: the setting when given (None if it names no program), else from PATH."""
    if os.environ.get("GLIMRA_CHROMIUM"):
        return shutil.which(os.environ["GLIMRA_CHROMIUM"])
    return shutil.which("chromium") or shutil.which("chromium-browser")


def chromedriver():
    if os.environ.get("GLIMRA_CHROMEDRIVER"):
        return shutil.which(os.environ["GLIMRA_CHROMEDRIVER"])
    return shutil.which("chromedriver")


def start_browser(profile):
    # Imported here so that --check-tools works without it.
    from selenium import webdriver  # pylint: disable=import-outside-toplevel
    from selenium.webdriver.chrome.service import Service  # pylint: disable=import-outside-toplevel

    options = webdriver.ChromeOptions()
    options.binary_location = chromium()
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--hide-scrollbars", f"--user-data-dir={profile}", "--window-size=1040,900"):
        options.add_argument(flag)
    # Chromium will not start as root with its sandbox; nobody else needs to lose it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(executable_path=chromedriver()), options=options)
    driver.set_page_load_timeout(60)
    return driver


def open_page(driver, url):
    driver.get(url)
    deadline = time.monotonic() + 30
    while driver.execute_script("return document.readyState") != "complete":
        if time.monotonic() > deadline:
            raise TimeoutError(f"{url} did not finish loading")
        time.sleep(0.05)
    # The favicon is asked for after the load: leave it time to show in the log.
    time.sleep(0.5)




SKIP = 77  # the exit status ctest takes for a skipped test


def report_tools():
    """For --check-tools: says what is missing; the exit status, 1 if anything is."""
    missing = missing_tools()
    if missing:
        print("missing " + "; ".join(missing))
    return 1 if missing else 0


def missing_tools_status():
    """None when every tool is there; else the status a test ends with: a failure when
    GLIMRA_REQUIRE_BROWSER=1 (as in CI), a skip otherwise, said in one line."""
    missing = missing_tools()
    if not missing:
        return None
    if os.environ.get("GLIMRA_REQUIRE_BROWSER") == "1":
        print("FAIL: the browser test needs " + "; ".join(missing), file=sys.stderr)
        return 1
    print("skipped: the browser test needs " + "; ".join(missing))
    return SKIP


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, ok, what):
        if not ok:
            print(f"FAIL: {what}", file=sys.stderr)
            self.count += 1
        return ok


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """Serves a folder quietly, each file with its type (the module as application/wasm, so
    that the browser streams it), and records every path asked for."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".mjs": "text/javascript"}
    requests = []

    def do_GET(self):
        SiteHandler.requests.append(self.path)
        super().do_GET()

    def log_message(self, format, *args):  # pylint: disable=redefined-builtin
        pass


def serve(folder, handler=SiteHandler):
    """A server of `folder` on 127.0.0.1 at a free port, in a thread of its own; `handler`
    a SiteHandler of the test's own."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def game_marks(guess, secret):
    """The game's marks: greens first, then yellows from the secret's letters left over."""
    marks = ["."] * 5
    left = collections.Counter(s for g, s in zip(guess, secret) if g != s)
    for k, (g, s) in enumerate(zip(guess, secret)):
        if g == s:
            marks[k] = "g"
        elif left[g] > 0:
            marks[k] = "y"
            left[g] -= 1
    return "".join(marks)
