"""What the page moves over the wire from scripts/serve.mjs, in headless Chromium: a first
load on a fresh profile, a reload, and a reload after one file of the site changed. The
bytes are counted by a loopback relay between the browser and the server (status lines,
headers and bodies as sent), so the service worker and the engine's worker are counted too.

    transfer_test.py SITE SERVE_SCRIPT
        SITE: the built site (scripts/web.sh build), copied before one of its files is
        changed; SERVE_SCRIPT: scripts/serve.mjs. Prints the bytes of each load and checks:
        - the first load takes the module and every text compressed (brotli from the
          build's .encoded/, gzip for a file changed since);
        - a reload is answered 304 for every file and moves at most 10 KB;
        - a changed file is sent again (200, its new bytes) on the next reload, and only it.
    transfer_test.py --check-tools
        Says what is missing to run the above; exit status 1 if anything is.

Skipped like the other browser tests (exit status 77) without Chromium and its driver,
unless GLIMRA_REQUIRE_BROWSER=1.
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

from browser import Failures, missing_tools_status, report_tools, start_browser

RELOAD_GOAL = 10 * 1024
FIRST_GOAL = 230 * 1024
MARK = "glimra-first-recommendation"  # the page's own mark, once its first answer shows
QUIET = 1.5  # seconds without a byte: the load is over


class Relay:
    """A loopback relay to `port`: every response it passes is recorded with the request it
    answers (path, status, encoding, bytes on the wire)."""

    def __init__(self, port):
        self.port = port
        self.lock = threading.Lock()
        self.responses = []
        self.last = time.monotonic()
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.address = self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def take(self):
        """The responses since the last call."""
        with self.lock:
            taken, self.responses = self.responses, []
        return taken

    def accept(self):
        while True:
            client, _ = self.listener.accept()
            upstream = socket.create_connection(("127.0.0.1", self.port))
            asked = []
            threading.Thread(target=self.pump, args=(client, upstream, self.requests, asked), daemon=True).start()
            threading.Thread(target=self.pump, args=(upstream, client, self.answers, asked), daemon=True).start()

    def pump(self, source, target, parse, asked):
        buffer = bytearray()
        state = {}
        try:
            while chunk := source.recv(65536):
                # A request is recorded before it is passed on, so that its answer, read on
                # the other thread, always finds it.
                buffer += chunk
                parse(buffer, state, asked)
                target.sendall(chunk)
                self.last = time.monotonic()
        except OSError:
            pass
        for end in (source, target):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    @staticmethod
    def requests(buffer, _state, asked):
        # The browser's requests carry no body (GET), so each ends at its blank line.
        while (end := buffer.find(b"\r\n\r\n")) >= 0:
            asked.append(buffer[:end].split(b" ", 2)[1].decode())
            del buffer[:end + 4]

    def answers(self, buffer, state, asked):
        while True:
            if "left" not in state:
                end = buffer.find(b"\r\n\r\n")
                if end < 0:
                    return
                head = buffer[:end].decode("latin-1")
                status = int(head.split(" ", 2)[1])
                length = re.search(r"(?im)^content-length:\s*(\d+)", head)
                encoding = re.search(r"(?im)^content-encoding:\s*(\S+)", head)
                body = int(length.group(1)) if length and status != 304 else 0
                state.update(left=body, wire=end + 4 + body, status=status,
                             encoding=encoding.group(1) if encoding else None)
                del buffer[:end + 4]
            taken = min(state["left"], len(buffer))
            del buffer[:taken]
            state["left"] -= taken
            if state["left"] > 0:
                return
            path = asked.pop(0) if asked else "?"
            with self.lock:
                self.responses.append((path, state["status"], state["encoding"], state["wire"]))
            state.clear()


def settle(driver, relay, since):
    """Waits for the page's first answer and then for the wire to fall quiet."""
    deadline = time.monotonic() + 60
    while not driver.execute_script(f"return performance.getEntriesByName('{MARK}').length > 0"):
        if time.monotonic() > deadline:
            raise TimeoutError("the page gave no first recommendation")
        time.sleep(0.05)
    while time.monotonic() - max(relay.last, since) < QUIET:
        time.sleep(0.1)


def describe(responses):
    return ", ".join(f"{p} {s}{f' {e}' if e else ''} {w}" for p, s, e, w in responses)


def main():
    if sys.argv[1:] == ["--check-tools"]:
        return report_tools()
    if len(sys.argv) != 3:
        print("Usage: transfer_test.py SITE SERVE_SCRIPT | --check-tools", file=sys.stderr)
        return 2
    status = missing_tools_status()
    if status is not None:
        return status
    source, serve_script = sys.argv[1:]
    failures = Failures()
    check = failures.check
    with tempfile.TemporaryDirectory(prefix="glimra-transfer-") as top:
        site = os.path.join(top, "site")
        shutil.copytree(source, site)
        server = subprocess.Popen(["node", serve_script, site, "0"], stdout=subprocess.PIPE, text=True)
        driver = None
        try:
            port = int(re.search(r"127\.0\.0\.1:(\d+)/", server.stdout.readline()).group(1))
            relay = Relay(port)
            url = f"http://127.0.0.1:{relay.address}/"
            driver = start_browser(os.path.join(top, "profile"))
            since = time.monotonic()
            driver.get(url)
            settle(driver, relay, since)
            first = relay.take()
            total = sum(w for *_, w in first)
            print(f"first load: {total} bytes in {len(first)} responses ({describe(first)})")
            # A path asked again in the same load (the service worker filling its cache with
            # what the page already took) may be answered 304: each path's first answer counts.
            seen = set()
            firsts = [r for r in first if not (r[0] in seen or seen.add(r[0]))]
            check(bool(firsts) and all(s == 200 for _, s, _, _ in firsts), f"first load: {describe(first)}")
            texts = [r for r in firsts if re.search(r"\.(html|js|css|wasm|txt|svg|webmanifest)$|/$", r[0])]
            check(any(p == "/glimra.wasm" for p, *_ in first), "the first load took no module")
            check(all(e == "br" for _, _, e, _ in texts), f"sent without brotli: {describe(texts)}")
            if total > FIRST_GOAL:
                print(f"note: the first load is above its goal of {FIRST_GOAL} bytes")

            since = time.monotonic()
            driver.refresh()
            settle(driver, relay, since)
            again = relay.take()
            moved = sum(w for *_, w in again)
            print(f"reload: {moved} bytes in {len(again)} responses ({describe(again)})")
            check(bool(again) and all(s == 304 for _, s, _, _ in again), f"reload not all 304: {describe(again)}")
            check(moved <= RELOAD_GOAL, f"reload moved {moved} bytes, above {RELOAD_GOAL}")

            # The site rebuilt with one file changed: that one is sent again, the rest are not.
            with open(os.path.join(site, "style.css"), "a", encoding="utf-8") as css:
                css.write("/* rebuilt */\n")
            since = time.monotonic()
            driver.refresh()
            settle(driver, relay, since)
            rebuilt = relay.take()
            sent = [r for r in rebuilt if r[1] != 304]
            print(f"reload after a change: {sum(w for *_, w in rebuilt)} bytes ({describe(sent)} sent again)")
            # Its brotli is older than it now, so gzip made by the server is sent.
            check([r[:3] for r in sent] == [("/style.css", 200, "gzip")], f"after the change: {describe(sent)}")
        finally:
            if driver is not None:
                driver.quit()
            server.kill()
            server.wait()
    if failures.count:
        print(f"{failures.count} checks failed", file=sys.stderr)
        return 1
    print("transfer: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
