"""The assistant's page in a real browser (headless Chromium driven by Selenium), played as
a person plays it: clicks and keys only. Every answer it shows is held against the console,
glimra-assist, given the same lines.

    assist_page_test.py SITE ASSIST DICTIONARY_FOLDER
        SITE: the built site (scripts/web.sh build); ASSIST: the glimra-assist program;
        DICTIONARY_FOLDER: the folder of dictionary.txt and its opening books. Serves the
        site on 127.0.0.1 and checks:
        - whole games for secrets drawn with a fixed seed, normal and hard mode, give the
          console's recommendations word for word (tiles set by clicks in some games, by
          keys in others);
        - undo, a new game through its dialog, a word of one's own (physical and on-screen
          keyboard), a contradictory row and a hard-mode breach refused with the console's
          Error line and the board unchanged, the mode switch's dialog, a reload mid-game,
          a damaged stored game, an own word list, the review panel against `review`, and
          a game played with the keyboard alone;
        - at 360 px wide in a dark system theme: nothing wider than the screen, tiles
          large enough to tap, a name for every control, a dark page, and the
          high-contrast palette;
        - a game in Spanish and one in Ukrainian to the win, chosen on the page, against
          `glimra-assist --language`: the language's keyboard, its files fetched only once
          chosen, a typed accent folded and the choice kept through a reload; a list of
          one's own with accented words played as written through a reload with a refused
          word, and read by Spanish rules;
        - an own list no shipped book fits: its book made in the background while the
          first game is played, kept in the browser as `glimra-assist --make-book` writes
          it, used by the next game and after a reload, and made again when damaged;
        - at 360 x 740, the panel of the best guesses opened after a word and following the
          next: its rows and the recommended word's parts as the console's `best` on the
          same game, the board, the row and Submit still in view;
        - once loaded, the page plays on with its server gone; it says it works offline
          only once the module and both modes' books are kept (not while the server
          refuses one), and after it says so, with the server gone, a switch of mode
          gives that mode's opening from its book;
        - no error in the browser's console, and tidy finds index.html valid.
    assist_page_test.py --check-tools
        Says what is missing to run the above; exit status 1 if anything is.

Needs what browser.py names (Debian: chromium chromium-driver tidy python3-selenium; run
with /usr/bin/python3). When one is missing the test is skipped (exit status 77), unless
GLIMRA_REQUIRE_BROWSER=1, as in CI, which makes it a failure.
"""

import os
import random
import re
import subprocess
import sys
import tempfile
import time

from browser import Failures, SiteHandler, game_marks, missing_tools_status, report_tools, serve, start_browser

try:  # absent when only --check-tools can run
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.select import Select
except ImportError:
    ActionChains = Keys = Select = None

SECRETS = 25
SEED = 20240611
WAIT = 60  # seconds for any one answer of the page
# The shipped dictionary's rarer word lists, for when no word of it fits the clues.
TIERS = ("dictionary-large.txt", "dictionary-huge.txt", "dictionary-insane.txt")

# tidy has one thing to say of the page, and it is by design: the review table's body is
# empty until the script fills it.
TIDY_ACCEPTED = {"Warning: trimming empty <tbody>"}


class Console:
    """glimra-assist run on the lines given, a run a question. On the shipped dictionary it
    is given the rarer tiers the site serves beside it, as the page plays on them."""

    def __init__(self, program, dictionary, tiers):
        self.program = program
        self.lists = ["--tiers", dictionary, *tiers] if tiers else ["--dictionary", dictionary]
        self.folder = os.path.dirname(dictionary)

    def language_list(self, code):
        return os.path.join(self.folder, "languages", code, "dictionary.txt")

    def run(self, lines, hard=False, dictionary=None, language=None):
        """`language`: a language's code, its rules for the words; on its own list unless
        `dictionary` names another (the books beside that list, as the site serves them)."""
        lists = ["--dictionary", dictionary or self.language_list(language)] if language else \
            ["--dictionary", dictionary] if dictionary else self.lists
        command = [self.program, *(["--language", language] if language else []), *lists, "--threads", "1"]
        # glimra-assist finds languages/ in the folder it runs in: the source tree's.
        run = subprocess.run(command + (["--hard"] if hard else []), input="".join(f"{l}\n" for l in lines) + "quit\n",
                             capture_output=True, text=True, check=True, timeout=300,
                             cwd=self.folder if language else None)
        return run.stdout

    def recommendations(self, lines, hard=False, dictionary=None, language=None):
        return re.findall(r"^Recommended: (\S+) ", self.run(lines, hard, dictionary, language), re.M)

    def advice(self, lines, hard=False):
        """Each answer's candidates and recommendation as the page shows them: "4,667
        candidates", the word, and what it leaves ("Try 1: leaves about ...")."""
        text = self.run(lines, hard)
        counts = [int(n) for n in re.findall(r"^(\d+) candidates?:", text, re.M)]
        found = re.findall(r"^Recommended: (\S+) \((.*)\)$", text, re.M)
        return [(f"{n:,} {'candidate' if n == 1 else 'candidates'}", word, detail[0].upper() + detail[1:])
                for n, (word, detail) in zip(counts, found)]

    def last(self, lines, prefix, hard=False):
        """The last line of the answers that starts with `prefix`."""
        found = [l for l in self.run(lines, hard).splitlines() if l.startswith(prefix)]
        return found[-1] if found else None


BOARD = """
const rows = [...document.querySelectorAll('#board .row')];
const current = document.getElementById('current-row');
const error = document.getElementById('row-error');
return {
    played: rows.filter(r => r !== current && r.querySelector('.tile:not([data-mark=none])')).map(
        r => [[...r.children].map(t => t.textContent).join(''), [...r.children].map(t => ({grey: '.', yellow: 'y', green: 'g'})[t.dataset.mark]).join('')]),
    won: Boolean(document.querySelector('#board .row.won')),
    current: current ? Number(current.dataset.row) : null,
    word: current ? [...current.children].map(t => t.textContent).join('') : '',
    marks: current ? [...current.children].map(t => t.dataset.mark) : [],
    recommended: document.getElementById('recommended-word').textContent,
    detail: document.getElementById('recommended-detail').textContent,
    candidates: document.getElementById('candidate-count').textContent,
    message: document.getElementById('message').textContent,
    error: error.hidden ? '' : error.textContent,
    notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
    listInfo: document.getElementById('list-info').textContent,
    bookInfo: document.getElementById('book-info').hidden ? '' : document.getElementById('book-info').textContent,
    books: Object.keys(localStorage).filter(k => k.startsWith('glimra-book:')).map(k => localStorage.getItem(k)),
    language: document.getElementById('language').value,
    keys: [...document.querySelectorAll('#keyboard .key-row')].map(
        r => [...r.querySelectorAll('.key:not(.wide)')].map(b => b.textContent).join('')),
    hard: document.getElementById('hard-mode').checked,
    dialog: document.getElementById('confirm-dialog').open,
    idle: document.getElementById('status').textContent === 'Ready.' &&
          !document.getElementById('status').classList.contains('busy'),
    submitted: performance.getEntriesByName('glimra-answer', 'measure').length,
    started: performance.getEntriesByName('glimra-first-recommendation').length > 0,
    active: document.activeElement ? (document.activeElement.id ||
        (document.activeElement.dataset.place !== undefined ? 'tile' + document.activeElement.dataset.place : '')) : '',
};
"""

# The current row's tiles: a letter's mark as its number of clicks from grey; the console's
# marks by the same numbers.
MARK_NUMBER = {"grey": 0, "yellow": 1, "green": 2, "none": 0}
MARK_LETTER = {".": 0, "y": 1, "g": 2}


class Page:
    """One browser with one profile, on the site."""

    def __init__(self, url, profile, logs):
        self.url = url
        self.logs = logs
        self.driver = start_browser(profile)
        self.driver.set_script_timeout(30)

    def quit(self):
        self.drain_log()
        self.driver.quit()

    def as_phone(self):
        """The window of a phone: 360 x 740 CSS pixels, touch."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})

    def drain_log(self):
        self.logs.extend(self.driver.get_log("browser"))

    def board(self):
        return self.driver.execute_script(BOARD)

    def wait(self, what, condition, timeout=WAIT):
        """The board once `condition(board)` holds and the page is idle, twice in a row."""
        deadline = time.monotonic() + timeout
        held = 0
        while True:
            facts = self.board()
            held = held + 1 if facts["idle"] and condition(facts) else 0
            if held >= 2:
                return facts
            if time.monotonic() > deadline:
                raise TimeoutError(f"the page did not show {what} within {timeout} s: {facts}")
            time.sleep(0.03)

    def open(self):
        self.driver.get(self.url)
        return self.wait("its first recommendation", lambda f: f["started"] and f["current"] is not None)

    def reload(self):
        self.driver.refresh()
        return self.wait("its first recommendation after a reload", lambda f: f["started"] and f["current"] is not None)

    def find(self, selector):
        return self.driver.find_element("css selector", selector)

    def click(self, selector):
        self.find(selector).click()

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def type_word(self, *keys):
        """Keys typed on the page with nothing focused (a click on the heading first)."""
        self.click("header h1")
        self.keys(*keys)

    def tile(self, place):
        return self.find(f'#current-row .tile[data-place="{place}"]')

    def expect_marks(self, marks, how):
        """The row shows the marks meant, or the game cannot go on."""
        shown = self.board()["marks"]
        if shown != [("grey", "yellow", "green")[MARK_LETTER[m]] for m in marks]:
            raise AssertionError(f"the row shows {shown} after {how} for {marks}")

    def mark_by_clicks(self, marks):
        shown = self.board()["marks"]
        for place, mark in enumerate(marks):
            for _ in range((MARK_LETTER[mark] - MARK_NUMBER[shown[place]]) % 3):
                self.tile(place).click()
        self.expect_marks(marks, "clicks")

    def mark_by_digits(self, marks):
        for place, mark in enumerate(marks):
            self.tile(place).send_keys(str(MARK_LETTER[mark]))
        self.expect_marks(marks, "the keys 0, 1, 2")

    def mark_by_arrows(self, marks):
        """From the focused first tile, ArrowUp to cycle and ArrowRight to move on."""
        shown = self.board()["marks"]
        for place, mark in enumerate(marks):
            self.keys(*[Keys.ARROW_UP] * ((MARK_LETTER[mark] - MARK_NUMBER[shown[place]]) % 3))
            if place < 4:
                self.keys(Keys.ARROW_RIGHT)
        self.expect_marks(marks, "ArrowUp and ArrowRight")

    def tab_to_first_tile(self):
        for _ in range(60):
            if self.board()["active"] == "tile0":
                return
            self.keys(Keys.TAB)
        raise TimeoutError("Tab never reached the first tile of the row")

    def submitted(self, before, what="the answer to the row"):
        """The board once the row is taken; a row refused instead ends the game here. (An
        error shown before is cleared by the time the page is idle again.)"""
        facts = self.wait(what, lambda f: f["submitted"] > before or f["error"])
        if facts["submitted"] <= before:
            raise AssertionError(f"{what}: the row was refused: {facts['error']}")
        return facts

    def refused_row(self, what):
        return self.wait(what, lambda f: f["error"] != "")


def read_words(path):
    with open(path, encoding="latin-1") as f:
        return [w for w in f.read().split() if len(w) == 5]


def play_differential(failures, page, console, secrets, hard):
    """Whole games clicked and keyed through the page; its recommendations against the
    console's for the same marks."""
    mode = "hard" if hard else "normal"
    facts = page.board()
    shown, lines = [(facts["candidates"], facts["recommended"], facts["detail"])], []
    for game, secret in enumerate(secrets):
        if facts["won"]:
            page.click("#submit")  # "Next game": clears the won board
            facts = page.wait("the next game's row", lambda f: f["current"] == 0 and not f["won"])
        for _ in range(12):
            marks = game_marks(facts["recommended"], secret)
            before = facts["submitted"]
            if game % 3 == 0:
                page.mark_by_clicks(marks)
                page.click("#submit")
            elif game % 3 == 1:
                page.mark_by_digits(marks)
                page.keys(Keys.ENTER)
            else:
                page.tile(0).send_keys(Keys.ARROW_LEFT)  # focus without a change
                page.mark_by_arrows(marks)
                page.keys(Keys.ENTER)
            facts = page.submitted(before, f"the answer to {marks} ({mode}, secret {secret})")
            shown.append((facts["candidates"], facts["recommended"], facts["detail"]))
            lines.append(marks)
            if marks == "ggggg":
                failures.check(facts["won"] and facts["played"][-1] == [secret, "ggggg"],
                               f"{mode}: the won board of {secret} is not shown: {facts['played']}")
                break
        else:
            failures.check(False, f"{mode}: {secret} not found in 12 tries")
            return lines
    expected = console.advice(lines, hard)
    for k, (got, wanted) in enumerate(zip(shown, expected)):
        if not failures.check(got == wanted, f"{mode}: answer {k} shows {got}, the console {wanted} "
                                             f"(after {lines[:k]})"):
            break
    failures.check(len(shown) == len(expected), f"{mode}: {len(shown)} recommendations, the console {len(expected)}")
    print(f"{mode} mode: {len(secrets)} games, {len(lines)} rows, the console's candidates and recommendations")
    return lines


def differential(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    page = Page(url, profile, logs)
    try:
        page.open()
        play_differential(failures, page, console, secrets, hard=False)
        page.click("#hard-mode")  # no game in progress: no dialog
        page.wait("hard mode's new game", lambda f: f["hard"] and not f["won"] and f["current"] == 0)
        play_differential(failures, page, console, secrets, hard=True)
    finally:
        page.quit()


REVIEW = """
const cells = tr => [...tr.cells].map(td => td.textContent);
return {
    rows: [...document.querySelectorAll('#review-table tbody tr:not(.total)')].map(cells),
    total: [...document.querySelectorAll('#review-table tbody tr.total')].map(cells),
    summary: document.getElementById('review-summary').textContent,
    bars: document.querySelectorAll('#review-chart rect.bar').length,
};
"""


def console_review(text):
    """The rows of the console's review table (cells split on spaces), its total and its
    closing lines."""
    lines = text.splitlines()
    head = max(k for k, l in enumerate(lines) if l.startswith("try  candidates"))
    end = next(k for k in range(head, len(lines)) if lines[k].startswith("total"))
    legend = next(k for k in range(end, len(lines)) if lines[k].startswith(" to find the secret"))
    closing = [l for l in lines[legend + 1:] if l and not l.startswith(("Recommended:", "quit"))]
    closing = closing[:next((k for k, l in enumerate(closing) if not l.startswith(("The words", "Solved in"))),
                            len(closing))]
    return [l.split() for l in lines[head + 1:end]], lines[end].split()[-1], " ".join(closing)


def play_rows(page, secret, lines, by, shown, first_word=""):
    """Rows played until the secret is found, the first one with `first_word` when given;
    `lines` gets the console's line for each, `shown` the recommendation after it. `by`: "clicks" or "keyboard" (Tab, arrows,
    letters and Enter only)."""
    facts = page.board()
    for row in range(12):
        word = first_word if row == 0 and first_word else facts["recommended"]
        typed = word != facts["recommended"]
        marks = game_marks(word, secret)
        before = facts["submitted"]
        if by == "keyboard":
            page.tab_to_first_tile()
            if typed:
                page.keys(word)
            page.mark_by_arrows(marks)
            page.keys(Keys.ENTER)
        else:
            if typed:
                page.type_word(word)
            page.mark_by_clicks(marks)
            page.click("#submit")
        facts = page.submitted(before, f"the answer to {word} {marks}")
        lines.append(f"{word} {marks}" if typed else marks)
        shown.append(facts["recommended"])
        if marks == "ggggg":
            return facts
    raise TimeoutError(f"{secret} not found in 12 rows")


def rows_and_answers(failures, page, console, secrets):
    """A contradictory row, undo, words of one's own on both keyboards, a new game through
    its dialog, and the review of a whole game: each against the console."""
    check = failures.check
    facts = page.board()
    first, count = facts["recommended"], facts["candidates"]
    check(first == console.recommendations([])[0], f"first recommendation {first}")
    lines = []

    page.mark_by_clicks("ggggy")  # four greens and the fifth letter elsewhere: no secret
    page.click("#submit")
    facts = page.refused_row("the error of a row no secret fits")
    wanted = console.last(["ggggy"], "Error:")
    # The console's reason, with the page's words for what to check.
    check(wanted is not None and wanted.startswith("Error: no secret word gives") and
          facts["error"] == wanted.replace("; check the pattern", "; check the marks"),
          f"contradictory row: '{facts['error']}', the console '{wanted}'")
    check(facts["played"] == [] and facts["recommended"] == first and facts["candidates"] == count,
          f"a refused row changed the board: {facts}")

    secret = next(s for s in secrets if s not in (first, "crane", "lumpy"))
    marks = game_marks(first, secret)
    page.mark_by_clicks(marks)
    page.click("#submit")
    facts = page.submitted(0)
    lines.append(marks)
    check(facts["played"] == [[first, marks]] and facts["error"] == "", f"row played: {facts['played']}, '{facts['error']}'")
    check(facts["recommended"] == console.recommendations(lines)[-1], f"after {lines}: {facts['recommended']}")
    page.click("#undo")
    facts = page.wait("the row undone", lambda f: f["played"] == [] and f["message"].startswith("Took back"))
    lines.append("undo")
    check(console.last(lines, "Undone:") == f"Undone: {first} {marks}" and
          facts["message"] == f"Took back the row {first.upper()}." and facts["recommended"] == first and
          facts["candidates"] == count and facts["detail"] == console.advice([])[0][2],
          f"undo: '{facts['message']}' ({facts['recommended']}, '{facts['detail']}'), the console's {first}")

    # Typed: the first letter replaces the recommended word; Backspace takes a letter back.
    page.type_word("c")
    check(page.board()["word"] == "c", f"the first letter typed left '{page.board()['word']}'")
    page.keys("ranx", Keys.BACKSPACE, "e")
    facts = page.board()
    check(facts["word"] == "crane", f"typed word shows '{facts['word']}'")
    marks = game_marks("crane", secret)
    page.mark_by_digits(marks)
    page.keys(Keys.ENTER)
    facts = page.submitted(facts["submitted"])
    lines.append(f"crane {marks}")
    check(facts["played"] == [["crane", marks]], f"typed row: {facts['played']}")
    check(facts["recommended"] == console.recommendations(lines)[-1], f"after {lines}: {facts['recommended']}")

    for letter in "lumps":
        page.click(f'#keyboard button[aria-label="Type {letter.upper()}"]')
    page.click('#keyboard button[aria-label="Delete a letter"]')
    page.click('#keyboard button[aria-label="Type Y"]')
    check(page.board()["word"] == "lumpy", f"on-screen keys typed '{page.board()['word']}'")
    marks = game_marks("lumpy", secret)
    page.mark_by_clicks(marks)
    before = page.board()["submitted"]
    page.click('#keyboard button[aria-label="Submit the row"]')
    facts = page.submitted(before)
    lines.append(f"lumpy {marks}")
    check(facts["played"][-1] == ["lumpy", marks], f"on-screen keyboard row: {facts['played']}")
    check(facts["recommended"] == console.recommendations(lines)[-1], f"after {lines}: {facts['recommended']}")

    page.click("#new-game")
    page.wait("the new game's question", lambda f: f["dialog"])
    page.click("#confirm-no")
    facts = page.wait("the question closed", lambda f: not f["dialog"])
    check(len(facts["played"]) == 2, f"'No' to a new game changed the board: {facts['played']}")
    page.click("#new-game")
    page.wait("the new game's question", lambda f: f["dialog"])
    page.click("#confirm-yes")
    facts = page.wait("a new game", lambda f: not f["dialog"] and f["played"] == [])
    lines.append("new")
    check(facts["recommended"] == console.recommendations(lines)[-1] == first, f"new game: {facts['recommended']}")

    # The review of a won game whose first word is outside the dictionary.
    secret = next(s for s in secrets[1:] if s != first)
    shown = [first]
    facts = play_rows(page, secret, lines, "clicks", shown, first_word="qxzvk")
    wanted = console.last(lines, "Solved in")
    check(facts["message"] == wanted, f"the win says '{facts['message']}', the console '{wanted}'")
    expected = console.recommendations(lines)[-len(shown):]
    check(shown == expected, f"a game from qxzvk, {lines}: {shown}, the console {expected}")
    page.click("#review-button")
    page.wait("the review", lambda f: page.driver.execute_script(REVIEW)["rows"])
    review = page.driver.execute_script(REVIEW)
    rows, total, closing = console_review(console.run(lines + ["review"]))
    shown = [[c.replace(",", "") for c in row if c != ""] for row in review["rows"]]
    check(shown == rows, f"review rows {shown}, the console's {rows}")
    check(bool(rows) and rows[0][2] == "qxzvk*", f"the word outside the dictionary is not starred: {rows}")
    check(review["total"] and review["total"][0][0] == "Total" and review["total"][0][-1] == total,
          f"review total {review['total']}, the console's {total}")
    check(review["summary"] == closing, f"review summary '{review['summary']}', the console's '{closing}'")
    check(review["bars"] == len(rows) + 1, f"{review['bars']} bars for {len(rows)} rows")
    page.click("#review-button")
    print(f"undo, new game, own words, a refused row and the review ({len(rows)} rows) as the console")


def breaking_word(words, played, marks):
    """A dictionary word hard mode refuses after `played` got `marks`: one that moves a green."""
    green = marks.index("g")
    return next(w for w in words if w[green] != played[green])


def modes_and_storage(failures, page, console, secrets, words, work):
    """The mode switch's dialog, a hard-mode breach, a reload mid-game, a damaged stored
    game, a game with the keyboard alone, and an own word list."""
    check = failures.check
    page.click("#submit")  # "Next game" after the game just won
    facts = page.wait("the next game", lambda f: f["current"] == 0 and not f["won"])
    normal_first = facts["recommended"]
    marks = game_marks(normal_first, secrets[2])
    page.mark_by_clicks(marks)
    page.click("#submit")
    facts = page.submitted(facts["submitted"])
    page.click("#hard-mode")
    page.wait("the mode switch's question", lambda f: f["dialog"])
    page.click("#confirm-no")
    facts = page.wait("the question closed", lambda f: not f["dialog"])
    check(not facts["hard"] and facts["played"] == [[normal_first, marks]],
          f"'No' to hard mode: checked {facts['hard']}, board {facts['played']}")
    page.click("#hard-mode")
    page.wait("the mode switch's question", lambda f: f["dialog"])
    page.click("#confirm-yes")
    facts = page.wait("hard mode's new game", lambda f: not f["dialog"] and f["played"] == [])
    hard_first = facts["recommended"]
    check(facts["hard"] and hard_first == console.recommendations([], hard=True)[0],
          f"hard mode: checked {facts['hard']}, {hard_first}")

    lines = []
    secret = next(s for s in secrets if "g" in game_marks(hard_first, s) and s != hard_first)
    marks = game_marks(hard_first, secret)
    page.mark_by_clicks(marks)
    page.click("#submit")
    facts = page.submitted(facts["submitted"])
    lines.append(marks)
    after_one = facts["recommended"]
    word = breaking_word(words, hard_first, marks)
    breach = game_marks(word, secret)
    page.type_word(word)
    page.mark_by_digits(breach)
    page.keys(Keys.ENTER)
    facts = page.refused_row(f"hard mode's refusal of {word}")
    wanted = console.last(lines + [f"{word} {breach}"], "Error:", hard=True)
    # The console's reason, with the page's words for what to do about it.
    check(wanted is not None and wanted.startswith("Error: hard mode refuses") and
          facts["error"] == wanted.replace("; type the marks of the word the game accepted",
                                           "; type the word the game accepted, then mark its tiles"),
          f"hard-mode breach: '{facts['error']}', the console '{wanted}'")
    check(facts["played"] == [[hard_first, marks]] and facts["recommended"] == after_one,
          f"a refused word changed the board: {facts['played']}, {facts['recommended']}")
    page.keys(Keys.ESCAPE)
    check(page.board()["word"] == after_one, f"Escape left '{page.board()['word']}' in the row")

    facts = page.reload()
    check(facts["hard"] and facts["played"] == [[hard_first, marks]] and facts["recommended"] == after_one,
          f"after a reload: hard {facts['hard']}, board {facts['played']}, {facts['recommended']}")
    marks = game_marks(after_one, secret)
    page.mark_by_digits(marks)
    page.keys(Keys.ENTER)
    facts = page.submitted(facts["submitted"])
    lines.append(marks)
    check(facts["recommended"] == console.recommendations(lines, hard=True)[-1],
          f"hard mode after a reload, {lines}: {facts['recommended']}")

    page.driver.execute_script("localStorage.setItem('glimra-assist', '{\"version\": 1, \"board\": [[\"tar')")
    facts = page.reload()
    check("could not be read" in facts["notice"], f"a damaged stored game: notice '{facts['notice']}'")
    check(facts["played"] == [] and not facts["hard"] and facts["recommended"] == normal_first,
          f"after a damaged stored game: {facts['played']}, hard {facts['hard']}, {facts['recommended']}")

    # The keyboard alone: Tab to the row, letters, arrows and Enter.
    lines = []
    secret = secrets[3]
    first_word = next(w for w in words[::-1] if w not in (secret, normal_first))
    shown = [facts["recommended"]]
    facts = play_rows(page, secret, lines, "keyboard", shown, first_word=first_word)
    check(facts["played"][0][0] == first_word and facts["won"], f"keyboard game: {facts['played']}")
    expected = console.recommendations(lines)
    check(shown == expected, f"keyboard game {lines}: {shown}, the console {expected}")
    page.keys(Keys.ENTER)
    facts = page.wait("the next game by Enter", lambda f: f["current"] == 0 and not f["won"])

    # An own word list: five-letter words kept, others dropped.
    mine = random.Random(SEED + 1).sample(words, 300)
    path = os.path.join(work, "my-words.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(mine[:150] + ["abc", "abcdefg"] + mine[150:]) + "\n")
    page.find("#list-file").send_keys(path)
    facts = page.wait("the own list in use", lambda f: f["listInfo"].startswith("my-words.txt"))
    kept = re.search(r"^glimra-assist: (\d+) words", console.run([], dictionary=path), re.M).group(1)
    check(facts["listInfo"] == f"my-words.txt: {int(kept):,} five-letter words kept." and kept == "300",
          f"own list: '{facts['listInfo']}', the console keeps {kept}")
    lines = []
    shown = [facts["recommended"]]
    secret = mine[7]
    for _ in range(2):
        marks = game_marks(facts["recommended"], secret)
        page.mark_by_clicks(marks)
        page.click("#submit")
        facts = page.submitted(facts["submitted"])
        lines.append(marks)
        shown.append(facts["recommended"])
        if marks == "ggggg":
            break
    expected = console.recommendations(lines, dictionary=path)
    check(shown == expected, f"own list, {lines}: {shown}, the console {expected}")
    facts = page.reload()
    check(facts["listInfo"].startswith("my-words.txt") and facts["recommended"] == shown[-1],
          f"own list after a reload: '{facts['listInfo']}', {facts['recommended']}")
    print("mode switch, hard-mode breach, reload, damaged storage, keyboard-only game and own list as the console")


def language_file(folder, code, row):
    """The values of a language file's lines that start with `row` (code, keyboard, ...)."""
    with open(os.path.join(folder, "languages", f"{code}.txt"), encoding="utf-8") as f:
        return [l.split(None, 1)[1].strip() for l in f if l.startswith(row + " ")]


def play_language(failures, page, console, code, rng, typed):
    """A game in language `code`, chosen on the page, to the win: the first row the
    recommended word marked by digits, the second `typed(words, secret)` played on the
    on-screen keyboard (a word, or (keys, word): keys typed on the physical keyboard that the
    language folds to `word`), then the recommended words marked by clicks. Every
    recommendation against the console's in that language; the language's files are the
    only ones fetched for it."""
    check = failures.check
    with open(console.language_list(code), encoding="utf-8") as f:
        words = f.read().split()
    asked = len(SiteHandler.requests)
    Select(page.find("#language")).select_by_value(code)
    name = language_file(console.folder, code, "name")[0]
    facts = page.wait(f"the {name} list in use", lambda f: f["listInfo"].startswith(f"The shipped {name} list:")
                      and f["current"] == 0)
    # Its file, its list and its books when the site has them (hard mode's fetched in the
    # background, for offline play): nothing else.
    books = page.find(f'#language option[value="{code}"]').get_attribute("data-books").split()
    book = "book-assist.txt" in books
    wanted = sorted([f"/languages/{code}.txt", f"/languages/{code}/dictionary.txt"] +
                    [f"/languages/{code}/{b}" for b in ("book-assist.txt", "book-assist-hard.txt") if b in books])
    deadline = time.monotonic() + WAIT
    while (fetched := sorted(set(r for r in SiteHandler.requests[asked:] if r.startswith("/languages/")))) != wanted \
            and time.monotonic() < deadline:
        time.sleep(0.05)
    check(fetched == wanted and facts["listInfo"].endswith(" The opening book is in use.") == book,
          f"{code}: the page fetched {fetched}, not {wanted}; '{facts['listInfo']}'")
    check(facts["keys"] == language_file(console.folder, code, "keyboard"), f"{code}: keyboard {facts['keys']}")
    check(f"{len(words):,} five-letter words" in facts["listInfo"], f"{code}: '{facts['listInfo']}'")
    secret = rng.choice([w for w in words if re.search("[^a-z]", w)])  # a letter beyond English's
    lines, shown = [], [facts["recommended"]]
    for row in range(12):
        before = facts["submitted"]
        if row == 1:
            keys, word = typed(words, secret)
            if keys:
                page.type_word(keys)
            else:
                for letter in word:
                    page.click(f'#keyboard button[aria-label="Type {letter.upper()}"]')
            check(page.board()["word"] == (keys or word), f"{code}: typed '{page.board()['word']}' for {keys or word}")
            marks = game_marks(word, secret)
            page.mark_by_clicks(marks)
            page.click('#keyboard button[aria-label="Submit the row"]')
            lines.append(f"{keys or word} {marks}")
        else:
            word = facts["recommended"]
            marks = game_marks(word, secret)
            if row == 0:
                page.mark_by_digits(marks)
                page.keys(Keys.ENTER)
            else:
                page.mark_by_clicks(marks)
                page.click("#submit")
            lines.append(marks)
        facts = page.submitted(before, f"{code}: the answer to {word} {marks} (secret {secret})")
        check(facts["played"][-1] == [word, marks], f"{code}: row {row + 1} shows {facts['played'][-1]}")
        shown.append(facts["recommended"])
        if marks == "ggggg":
            break
    check(facts["won"] and facts["played"][-1] == [secret, "ggggg"], f"{code}: {secret} not won: {facts['played']}")
    expected = console.recommendations(lines, language=code)
    check(shown == expected, f"{code}, {lines}: {shown}, the console {expected}")
    print(f"{name}: {secret} found in {len(lines)} rows, the console's recommendations")
    return facts


ACCENTED = ["cafés", "crane", "slate", "brick", "éclat"]


def own_accented_list(failures, page, console, work):
    """A list of one's own in accented words, read as written: the tiles show the accents, a
    refused word and the board outlive a reload, a word typed with its accent wins; the same
    list read by Spanish rules folds them."""
    check = failures.check
    path = os.path.join(work, "accents.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(" ".join(ACCENTED) + "\n")
    page.find("#list-file").send_keys(path)
    facts = page.wait("the accented list in use", lambda f: f["listInfo"].startswith("accents.txt"))
    check(facts["listInfo"] == "accents.txt: 5 five-letter words kept.", f"accented list: '{facts['listInfo']}'")
    lines = []
    first = console.recommendations(lines, dictionary=path)[0]
    check(facts["recommended"] == facts["word"] == first, f"accented list: {facts['recommended']}, the console {first}")
    page.click("#refused")
    lines.append("refused")
    facts = page.wait("the word refused", lambda f: f["recommended"] != first)
    wanted = next(l for l in console.run(lines, dictionary=path).splitlines() if l.startswith("Refused:"))
    check(wanted.startswith(f"Refused: {first} ") and facts["message"].startswith(f"{first.upper()} is set aside"),
          f"refused: '{facts['message']}', the console '{wanted}'")
    secret = "éclat"
    marks = game_marks(facts["recommended"], secret)
    played = [facts["recommended"], marks]
    page.mark_by_clicks(marks)
    page.click("#submit")
    facts = page.submitted(facts["submitted"])
    lines.append(marks)
    after = console.recommendations(lines, dictionary=path)[-1]
    # The list's book, made while this game was played, is used from the reload on.
    page.wait("the accented list's book made", lambda f: f["bookInfo"] == BOOK_MADE)
    facts = page.reload()
    check(facts["listInfo"] == "accents.txt: 5 five-letter words kept. The opening book is in use." and
          facts["bookInfo"] == BOOK_USED and facts["played"] == [played] and
          facts["recommended"] == after and after != first,
          f"accented list after a reload: '{facts['listInfo']}', {facts['played']}, {facts['recommended']}, "
          f"the console {after}")
    page.type_word(secret)
    check(page.board()["word"] == secret, f"typed '{page.board()['word']}' for {secret}")
    page.mark_by_digits("ggggg")
    page.keys(Keys.ENTER)
    facts = page.submitted(facts["submitted"])
    lines.append(f"{secret} ggggg")
    check(facts["won"] and facts["played"] == [played, [secret, "ggggg"]], f"accented win: {facts['played']}")
    wanted = [l for l in console.run(lines, dictionary=path).splitlines() if l.startswith("Solved in")]
    check(wanted and facts["message"] == wanted[-1], f"accented win says '{facts['message']}', the console {wanted}")

    Select(page.find("#language")).select_by_value("es")
    page.wait("the Spanish list", lambda f: f["listInfo"].startswith("The shipped Español list:") and not f["won"])
    page.click("#list-folding")
    page.find("#list-file").send_keys(path)
    facts = page.wait("the accented list read as Spanish", lambda f: f["listInfo"].startswith("accents.txt"))
    check(facts["listInfo"] == "accents.txt: 5 five-letter words kept. Read by the rules of Español.",
          f"accented list read as Spanish: '{facts['listInfo']}'")
    first = console.recommendations([], dictionary=path, language="es")[0]
    check(facts["recommended"] == first == "cafes", f"read as Spanish: {facts['recommended']}, the console {first}")
    print("an accented list of one's own as written through a reload and a refused word, and read as Spanish")


def languages(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    """Games in Spanish and Ukrainian, the choice kept through a reload, back to English,
    and an accented list of one's own."""
    page = Page(url, profile, logs)
    check = failures.check
    try:
        english = page.open()
        check(not [r for r in SiteHandler.requests if r.startswith("/languages/")],
              "English fetched a language's files")
        rng = random.Random(SEED + 2)

        def accented(words, secret):
            # The physical keys of an acute accent on a word's first vowel, which Spanish folds.
            word = next(w for w in words if w != secret and re.search("[aeiou]", w) and "ñ" not in w)
            vowel = re.search("[aeiou]", word).start()
            return word[:vowel] + "áéíóú"["aeiou".index(word[vowel])] + word[vowel + 1:], word

        play_language(failures, page, console, "es", rng, accented)
        facts = page.reload()
        check(facts["language"] == "es" and facts["listInfo"].startswith("The shipped Español list:") and
              facts["recommended"] == console.recommendations([], language="es")[0],
              f"Spanish after a reload: {facts['language']}, '{facts['listInfo']}', {facts['recommended']}")
        play_language(failures, page, console, "uk", rng,
                      lambda words, secret: ("", next(w for w in words if w != secret and re.search("[ґєії]", w))))
        Select(page.find("#language")).select_by_value("en")
        facts = page.wait("English again", lambda f: f["listInfo"].startswith("The shipped dictionary:") and not f["won"])
        check(facts["recommended"] == english["recommended"] and facts["keys"] == english["keys"],
              f"English again: {facts['recommended']}, {facts['keys']}")
        own_accented_list(failures, page, console, work)
    finally:
        page.quit()


BOOK_MAKING = "Making an opening book for this list in the background; games after this one will use it."
BOOK_MADE = "The opening book for this list is made and kept in this browser; the next game will use it."
BOOK_USED = "The opening book made in this browser for this list is in use."


def own_book(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    """An own list that no shipped book fits (the first 300 words of the dictionary, reversed):
    the first game says its book is being made and plays on without it; the book kept in
    the browser is the one `glimra-assist --make-book` writes; the next game, and a reload,
    open with it and say so; a damaged kept book is made again."""
    check = failures.check
    path = os.path.join(work, "reversed.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(reversed(words[:300])) + "\n")
    made = os.path.join(work, "reversed-book.txt")
    subprocess.run([console.program, "--dictionary", path, "--make-book", made], check=True, capture_output=True,
                   timeout=300)
    with open(made, encoding="utf-8") as f:
        book = f.read()
    opening = re.search(r"^opening (\S+) ", book, re.M).group(1)
    plain = subprocess.run([console.program, "--dictionary", path, "--threads", "1"], input="quit\n", check=True,
                           capture_output=True, text=True, timeout=300, env={**os.environ, "GLIMRA_BOOK_CACHE": "off"})
    without = re.search(r"^Recommended: (\S+) ", plain.stdout, re.M).group(1)
    check(without != opening, f"the list's book opens as its search does ({opening}): nothing to tell them apart")
    page = Page(url, profile, logs)
    try:
        page.open()
        page.find("#list-file").send_keys(path)
        facts = page.wait("the reversed list in use", lambda f: f["listInfo"].startswith("reversed.txt"))
        check(facts["bookInfo"] in (BOOK_MAKING, BOOK_MADE) and facts["recommended"] == without and
              facts["listInfo"] == "reversed.txt: 300 five-letter words kept.",
              f"the first game: '{facts['bookInfo']}', '{facts['listInfo']}', {facts['recommended']} (no book: {without})")
        marks = game_marks(facts["recommended"], words[150])
        page.mark_by_clicks(marks)
        page.click("#submit")
        page.submitted(facts["submitted"])
        facts = page.wait("the book made", lambda f: f["bookInfo"] == BOOK_MADE)
        check(facts["books"] == [book], f"the book kept in the browser is not the console's: {facts['books']}")
        check(facts["played"] == [[without, marks]], f"the making changed the game in progress: {facts['played']}")
        page.click("#new-game")
        page.wait("the new game's question", lambda f: f["dialog"])
        page.click("#confirm-yes")
        facts = page.wait("a new game", lambda f: not f["dialog"] and f["played"] == [])
        check(facts["bookInfo"] == BOOK_USED and facts["recommended"] == opening and
              facts["listInfo"].endswith(" The opening book is in use."),
              f"the next game: '{facts['bookInfo']}', '{facts['listInfo']}', {facts['recommended']} (the book: {opening})")
        facts = page.reload()
        check(facts["bookInfo"] == BOOK_USED and facts["recommended"] == opening,
              f"after a reload: '{facts['bookInfo']}', {facts['recommended']} (the book: {opening})")
        # One letter of the kept book changed: its checksum no longer holds.
        page.driver.execute_script(
            "const k = Object.keys(localStorage).find(n => n.startsWith('glimra-book:'));"
            "localStorage.setItem(k, localStorage.getItem(k).replace('opening ', 'opening x'));")
        facts = page.reload()
        check(facts["bookInfo"] in (BOOK_MAKING, BOOK_MADE) and facts["recommended"] == without,
              f"a damaged kept book: '{facts['bookInfo']}', {facts['recommended']} (no book: {without})")
        facts = page.wait("the book made again", lambda f: f["bookInfo"] == BOOK_MADE)
        check(facts["books"] == [book], f"the book made again is not the console's: {facts['books']}")
        print(f"an own list's book made in the background, kept and used ({opening}), and made again when damaged")
    finally:
        page.quit()


def check_tidy(failures, page_file):
    tidy = subprocess.run(["tidy", "-q", "-e", page_file], capture_output=True, text=True, check=False)
    said = [re.sub(r"^line \d+ column \d+ - ", "", l) for l in tidy.stderr.splitlines() if l.strip()]
    others = [l for l in said if l not in TIDY_ACCEPTED]
    failures.check(tidy.returncode in (0, 1) and not others, f"tidy finds index.html invalid ({tidy.returncode}): {others}")


NARROW_FACTS = """
const tiles = [...document.querySelectorAll('#current-row .tile')];
const unnamed = [...document.querySelectorAll('button, input, .tile')].filter(
    e => !e.closest('[aria-hidden="true"]') && !(e.getAttribute('aria-label') || e.textContent.trim() || (e.labels && e.labels.length)));
return {
    width: document.documentElement.scrollWidth,
    tiles: tiles.map(t => t.getBoundingClientRect().width),
    unnamed: unnamed.map(e => e.outerHTML.slice(0, 80)),
    background: getComputedStyle(document.body).backgroundColor,
    green: getComputedStyle(tiles[4]).backgroundColor,
};
"""


def for_everyone(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    """At 360 px wide in a dark system theme: nothing wider than the screen, tiles large
    enough to tap, a name for every control and tile, a dark page, and the high-contrast
    palette changing the right-place colour; the widest keyboard (Ukrainian's, 13 keys
    a row) still within the screen."""
    page = Page(url, profile, logs)
    try:
        page.as_phone()
        page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        page.open()
        page.mark_by_digits("....g")
        plain = page.driver.execute_script(NARROW_FACTS)
        page.click("#contrast")
        contrast = page.driver.execute_script(NARROW_FACTS)
        failures.check(plain["width"] <= 360, f"the page is {plain['width']} px wide at 360")
        failures.check(min(plain["tiles"]) >= 44, f"tiles too small to tap at 360 px: {plain['tiles']}")
        failures.check(not plain["unnamed"], f"controls without a name: {plain['unnamed']}")
        dark = [int(c) for c in re.findall(r"\d+", plain["background"])[:3]]
        failures.check(len(dark) == 3 and max(dark) < 64, f"a light page in a dark system theme: {plain['background']}")
        failures.check(plain["green"] != contrast["green"], f"the high-contrast palette leaves green as it is: {plain['green']}")
        Select(page.find("#language")).select_by_value("uk")
        rows = language_file(console.folder, "uk", "keyboard")
        deadline = time.monotonic() + WAIT
        while page.board()["keys"] != rows and time.monotonic() < deadline:
            time.sleep(0.05)
        width = page.driver.execute_script("return document.documentElement.scrollWidth")
        failures.check(page.board()["keys"] == rows and width <= 360,
                       f"the Ukrainian keyboard at 360 px: {page.board()['keys']}, the page {width} px wide")
    finally:
        page.quit()


def offline(failures, site, profile, logs):
    """Once loaded, the page plays with its server gone (its service worker kept the site)."""
    server = serve(site)
    page = Page(f"http://127.0.0.1:{server.server_port}/", profile, logs)
    try:
        online = page.open()
        page.driver.execute_script("return navigator.serviceWorker.ready")
        page.reload()
        server.shutdown()
        server.server_close()
        facts = page.reload()
        failures.check(facts["recommended"] == online["recommended"] and facts["recommended"],
                       f"offline the page recommends {facts['recommended']!r}, online {online['recommended']!r}")
    finally:
        page.quit()

class Refusing(SiteHandler):
    """The site with some of its files refused (404)."""

    refused = set()

    def do_GET(self):
        if self.path.lstrip("/") in Refusing.refused:
            self.send_error(404)
            return
        super().do_GET()


OFFLINE = """
const line = document.getElementById('offline-info');
return { shown: !line.hidden, missing: line.dataset.missing === undefined ? null : line.dataset.missing };
"""


def offline_claim(failures, site, profile, logs, console):
    """The page says it works offline only once the module and both modes' books are kept;
    not while the server refuses hard mode's. After it says so on a first visit, with the
    server gone, hard mode starts from its book."""
    check = failures.check
    for refused in ({"book-assist-hard.txt"}, set()):
        Refusing.refused = refused
        server = serve(site, Refusing)
        page = Page(f"http://127.0.0.1:{server.server_port}/", tempfile.mkdtemp(dir=profile), logs)
        try:
            page.open()
            deadline = time.monotonic() + WAIT
            while (said := page.driver.execute_script(OFFLINE))["missing"] is None and time.monotonic() < deadline:
                time.sleep(0.05)
            if refused:
                check(not said["shown"] and said["missing"] == "book-assist-hard.txt",
                      f"with hard mode's book refused, the page says {said}")
                continue
            check(said["shown"] and said["missing"] == "", f"once everything is kept, the page says {said}")
            server.shutdown()
            server.server_close()
            page.click("#hard-mode")
            facts = page.wait("hard mode's opening offline", lambda f: f["hard"] and "book is in use" in f["listInfo"])
            first = console.recommendations([], hard=True)[0]
            check(facts["recommended"] == first, f"offline, hard mode recommends {facts['recommended']}, the console {first}")
        finally:
            server.shutdown()
            page.quit()
    # The server refused a file the page asks for: the browser says so, as it should.
    logs[:] = [e for e in logs if "book-assist-hard.txt" not in e["message"]]
    print("works offline said only once everything is kept; offline, hard mode from its book")


PLAYER = """
const rect = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const shown = (id) => { const e = document.getElementById(id); return e && !e.hidden && !e.closest('[hidden]'); };
return {
    refused: [...document.querySelectorAll('#refused-list li span')].map(s => s.textContent),
    refusedShown: shown('refused-panel'),
    warning: shown('warning') ? document.getElementById('warning-text').textContent : '',
    reviewTitle: document.getElementById('review-title').textContent,
    keyMarks: Object.fromEntries([...document.querySelectorAll('#keyboard .key[data-letter]')].map(
        k => [k.dataset.letter, k.dataset.mark || ''])),
    stats: document.getElementById('stats').textContent,
    theme: document.documentElement.dataset.theme || 'system',
    background: getComputedStyle(document.body).backgroundColor,
    manifest: document.querySelector('link[rel=manifest]') && document.querySelector('link[rel=manifest]').href,
    share: shown('share'),
    text: document.body.innerText,
    view: [innerWidth, innerHeight],
    parts: Object.fromEntries(['recommended-word', 'board', 'current-row', 'submit'].map(
        id => [id, document.getElementById(id) ? rect(document.getElementById(id)) : null])),
    rows: [...document.querySelectorAll('#board .row')].map(rect),
    wrap: (() => { const w = document.getElementById('review-wrap');
        return [w.scrollWidth, w.clientWidth, w.classList.contains('more'), shown('review-more')]; })(),
};
"""


def player(page):
    return page.driver.execute_script(PLAYER)


def in_view(facts):
    """The parts of the page a try needs that are not wholly on the screen."""
    width, height = facts["view"]
    return [name for name, r in facts["parts"].items()
            if r is None or r[0] < 0 or r[1] < 0 or r[2] > width + 0.5 or r[3] > height + 0.5]


ALTERNATIVES = """
const panel = document.getElementById('alternatives-panel');
return {
    open: panel.open,
    status: document.getElementById('alternatives-status').textContent,
    rows: [...document.querySelectorAll('#alternatives-table tbody tr')].map(
        tr => [...tr.cells].map(td => td.textContent)),
    recommended: [...document.querySelectorAll('#alternatives-table tbody tr.recommended td.word')].map(td => td.textContent),
    parts: document.getElementById('alternatives-parts').textContent,
};
"""


def console_best(text):
    """The rows of the console's last `best` table (its four figures' cells) and its line of
    the recommended word's parts."""
    lines = text.splitlines()
    at = len(lines) - 1 - lines[::-1].index("word    avg left  worst   tries")
    rows = []
    for line in lines[at + 1:]:
        if " splits the " in line or line.startswith("*"):
            break
        rows.append(line.split()[:4])
    return rows, next(l for l in lines[at:] if " splits the " in l)


def best_guesses(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    """At 360 x 740: the panel of the best guesses, opened after the first word and left
    open for the second, shows the console's `best` on the same game, and what a try needs
    stays in view."""
    check = failures.check
    page = Page(url, profile, logs)
    try:
        page.as_phone()
        page.driver.execute_script("localStorage.clear()")
        page.open()
        secret = secrets[3]
        lines = []
        for step in range(2):
            facts = page.board()
            marks = game_marks(facts["recommended"], secret)
            if marks == "ggggg":
                break
            before = facts["submitted"]
            page.mark_by_clicks(marks)
            page.click("#submit")
            facts = page.submitted(before)
            lines += [marks, "best"]
            if step == 0:
                page.driver.execute_script("document.querySelector('#alternatives-panel summary').scrollIntoView()")
                page.click("#alternatives-panel summary")
            wanted = f"For try {step + 2},"
            page.wait(f"the best guesses for try {step + 2}",
                      lambda f: page.driver.execute_script(ALTERNATIVES)["status"].startswith(wanted))
            shown = page.driver.execute_script(ALTERNATIVES)
            rows, parts = console_best(console.run(lines))
            check(shown["rows"] == rows and len(rows) == 5,
                  f"after {lines}: the best guesses {shown['rows']}, the console's {rows}")
            check(shown["recommended"] == [facts["recommended"] + ("*" if rows[0][0].endswith("*") else "")],
                  f"the recommended word {facts['recommended']} first, in bold: {shown['recommended']}")
            check(shown["parts"] == parts, f"the parts '{shown['parts']}', the console's '{parts}'")
            page.driver.execute_script("window.scrollTo(0, 0)")
            out = in_view(player(page))
            check(not out, f"with the best guesses open, out of view: {out}")
        print(f"the best guesses after {len(lines) // 2} words as the console's best")
    finally:
        page.quit()


def nothing_lost(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    """What a player does is kept: a refusal taken back by undo or from its panel, a
    half-marked typed row through a reload, the review following the game to its win,
    Escape and typing after an error, undo on a fresh game, and a list too large to keep."""
    check = failures.check
    page = Page(url, profile, logs)
    try:
        facts = page.open()
        first, detail = facts["recommended"], facts["detail"]
        page.click("#undo")
        facts = page.wait("nothing to undo", lambda f: f["message"].startswith("Nothing to take back"))
        check(facts["detail"] == detail and detail.startswith("Try 1: leaves about"),
              f"undo on a fresh game left '{facts['detail']}' for '{detail}'")

        page.click("#refused")
        facts = page.wait("the word refused", lambda f: f["recommended"] != first)
        second = facts["recommended"]
        more = player(page)
        check(more["refused"] == [first] and more["refusedShown"] and "WORD PATTERN" not in more["text"],
              f"refused: panel {more['refused']} shown {more['refusedShown']}, '{facts['message']}'")
        page.click("#undo")
        facts = page.wait("the refusal undone", lambda f: f["recommended"] == first)
        more = player(page)
        check(not more["refused"] and not more["refusedShown"] and facts["message"].startswith("Took back the refusal"),
              f"undo of a refusal: {more['refused']}, '{facts['message']}'")
        page.click("#refused")
        page.wait("the word refused again", lambda f: f["recommended"] == second)
        secret = next(s for s in secrets if s not in (first, second))
        marks = game_marks(second, secret)
        page.mark_by_clicks(marks)
        page.click("#submit")
        facts = page.submitted(facts["submitted"])
        page.click(f'#refused-list button[data-word="{first}"]')
        facts = page.wait("the refusal taken back", lambda f: not player(page)["refused"] and f["played"] == [[second, marks]])
        wanted = console.recommendations([f"{second} {marks}"])[-1]
        check(facts["recommended"] == wanted,
              f"taken back from the panel: {facts['recommended']}, the console {wanted}")
        page.reload()
        check(not player(page)["refused"], f"a refusal taken back came back after a reload: {player(page)['refused']}")

        # A typed word half marked, through a reload; after an error, Escape and typing.
        page.type_word("bloke")
        page.tile(0).send_keys("2")
        page.tile(2).send_keys("1")
        facts = page.reload()
        check(facts["word"] == "bloke" and facts["marks"] == ["green", "grey", "yellow", "grey", "grey"],
              f"a half-marked typed row after a reload: {facts['word']} {facts['marks']}")
        page.mark_by_digits("ggggy")
        page.keys(Keys.ENTER)
        page.refused_row("the error of a row no secret fits")
        page.type_word("crane")
        facts = page.board()
        check(facts["word"] == "crane" and facts["error"] == "", f"a full row typed over: '{facts['word']}'")
        page.mark_by_digits("ggggy")
        page.keys(Keys.ENTER)
        page.refused_row("the error of a row no secret fits")
        page.keys(Keys.ESCAPE)
        facts = page.board()
        check(facts["word"] == facts["recommended"] and set(facts["marks"]) == {"grey"},
              f"Escape after an error: {facts['word']} {facts['marks']}")

        # The review panel follows the game to its win.
        page.click("#review-button")
        page.wait("the review", lambda f: "1 word played" in player(page)["reviewTitle"])
        for _ in range(10):
            facts = page.board()
            marks = game_marks(facts["recommended"], secret)
            page.mark_by_clicks(marks)
            page.click("#submit")
            facts = page.submitted(facts["submitted"])
            if marks == "ggggg":
                break
        more = page.wait("the review of the win", lambda f: player(page)["reviewTitle"].startswith("The game won"))
        check(player(page)["reviewTitle"] == f"The game won in {len(more['played'])} tries:",
              f"the review at the win: '{player(page)['reviewTitle']}'")
        page.click("#review-button")
        page.click("#submit")
        page.wait("the next game", lambda f: f["current"] == 0 and not f["won"])

        # A list too large for the browser's storage: said until read, and said after a reload.
        page.driver.execute_script("""
            const set = Storage.prototype.setItem;
            Storage.prototype.setItem = function (key, value) {
                if (key === 'glimra-assist' && value.length > 1500) throw new DOMException('full', 'QuotaExceededError');
                return set.call(this, key, value);
            };""")
        path = os.path.join(work, "large.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(words[:400]) + "\n")
        page.find("#list-file").send_keys(path)
        facts = page.wait("the large list in use", lambda f: f["listInfo"].startswith("large.txt"))
        marks = game_marks(facts["recommended"], words[200])
        page.mark_by_clicks(marks)
        page.click("#submit")
        facts = page.submitted(facts["submitted"])
        check("large.txt is too large to keep" in player(page)["warning"], f"the warning: '{player(page)['warning']}'")
        played = facts["played"]
        facts = page.reload()
        warning = player(page)["warning"]
        check("large.txt was too large to keep" in warning and "1 row" in warning, f"after a reload: '{warning}'")
        page.click("#warning-read")
        check(player(page)["warning"] == "", "the warning stays once read")
        page.find("#list-file").send_keys(path)
        facts = page.wait("the large list again", lambda f: f["listInfo"].startswith("large.txt") and f["played"])
        check(facts["played"] == played, f"the large list's game again: {facts['played']}, was {played}")
        print("refusals undone and taken back, a half-marked row through a reload, errors, the live review, a large list")
    finally:
        page.quit()


def helpers(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    """At 360 x 740: a whole game with the recommendation, the board, the row and Submit in
    view at every try and the focus on the row; an error that moves nothing; the review
    table's cue; the keyboard's colours, statistics across a reload, Share, marks pasted
    as text, the theme kept, and the install manifest."""
    check = failures.check
    page = Page(url, profile, logs)
    try:
        page.as_phone()
        page.driver.execute_script("localStorage.clear()")
        facts = page.open()
        more = player(page)
        check(not in_view(more), f"out of view at the start: {in_view(more)} {more['parts']}")
        # An error shown moves nothing.
        page.mark_by_digits("ggggy")
        page.click("#submit")
        page.refused_row("the error of a row no secret fits")
        errored = player(page)
        check(errored["rows"] == more["rows"] and errored["parts"]["submit"] == more["parts"]["submit"],
              f"the board moved with an error: {more['rows']} then {errored['rows']}")
        row = errored["parts"]["current-row"]
        check(row[0] - 4 >= 0 and row[2] + 4 <= 360, f"the row's outline sticks out: {row}")
        page.keys(Keys.ESCAPE)
        secret = secrets[5]
        pasted = False
        for _ in range(12):
            facts = page.board()
            marks = game_marks(facts["recommended"], secret)
            before = facts["submitted"]
            if not pasted:
                page.click("#marks-text")
                page.keys(marks)
                check(page.board()["marks"] == [("grey", "yellow", "green")[MARK_LETTER[m]] for m in marks],
                      f"marks typed as text: {page.board()['marks']} for {marks}")
                page.keys(Keys.ENTER)
                pasted = True
            else:
                page.mark_by_clicks(marks)
                page.click("#submit")
            facts = page.submitted(before)
            if marks == "ggggg":
                break
            more = player(page)
            check(not in_view(more) and facts["active"] == "tile0",
                  f"try {len(facts['played']) + 1}: out of view {in_view(more)}, focus on '{facts['active']}'")
            known = {}
            for word, got in facts["played"]:
                for letter, mark in zip(word, got):
                    known[letter] = max(known.get(letter, -1), MARK_LETTER[mark])
            colours = {l: ("grey", "yellow", "green")[m] for l, m in known.items()}
            check(all(more["keyMarks"].get(l) == c for l, c in colours.items()) and
                  all(more["keyMarks"][l] == "" for l in more["keyMarks"] if l not in colours),
                  f"the keyboard's colours {more['keyMarks']}, the rows tell {colours}")
        tries = len(facts["played"])
        page.driver.execute_script("window.shared = null; navigator.clipboard.writeText = (t) => { window.shared = t; return Promise.resolve(); };")
        page.click("#share")
        shared = page.driver.execute_script("return window.shared")
        squares = {".": "\u2B1B", "y": "\U0001F7E8", "g": "\U0001F7E9"}
        wanted = f"Glimra {tries}/6 (normal mode)\n\n" + "\n".join("".join(squares[m] for m in got) for _, got in facts["played"])
        check(shared == wanted, f"shared {shared!r}, wanted {wanted!r}")
        page.click("#submit")
        page.wait("the next game", lambda f: f["current"] == 0 and not f["won"])
        # Marks pasted onto the row, with a word.
        page.driver.execute_script("""
            const data = new DataTransfer(); data.setData('text/plain', 'crane gy..g');
            document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));""")
        facts = page.board()
        check(facts["word"] == "crane" and facts["marks"] == ["green", "yellow", "grey", "grey", "green"],
              f"pasted 'crane gy..g': {facts['word']} {facts['marks']}")
        page.reload()
        page.click("#stats-button")
        stats = player(page)["stats"]
        check(stats.startswith(f"1 game, {tries:.2f} tries on average; streak 1 (best 1).") and
              page.find(f'.stat-row[data-tries="{tries}"] .stat-bar').text == "1",
              f"statistics after a reload: '{stats}'")
        page.click("#stats-reset")
        page.wait("the reset's question", lambda f: f["dialog"])
        page.click("#confirm-yes")
        page.wait("the question closed", lambda f: not f["dialog"])
        check(player(page)["stats"].startswith("No game won yet"), f"after a reset: '{player(page)['stats']}'")
        Select(page.find("#theme")).select_by_value("dark")
        page.reload()
        more = player(page)
        dark = [int(c) for c in re.findall(r"\d+", more["background"])[:3]]
        check(more["theme"] == "dark" and max(dark) < 64, f"the dark theme after a reload: {more['theme']} {more['background']}")
        check(more["manifest"] and more["manifest"].endswith("/manifest.webmanifest"), f"manifest {more['manifest']}")
        manifest = page.driver.execute_async_script(
            "const done = arguments[0]; fetch('manifest.webmanifest').then(r => r.json()).then(m => Promise.all("
            "m.icons.map(i => fetch(i.src).then(r => r.ok ? i.sizes : 'missing ' + i.src)))).then(done, e => done(String(e)));")
        check(manifest == ["any", "192x192", "512x512"], f"the manifest's icons: {manifest}")
        # The review's table at 360 px: within its box, with the cue that it scrolls.
        page.click("#review-button")
        page.wait("the review", lambda f: True)
        wrap = player(page)["wrap"]
        check(wrap[0] <= wrap[1] or (wrap[2] and wrap[3]), f"the review table at 360 px: {wrap}")
        print(f"a game at 360 x 740 in {tries} tries in view at every try, the keyboard's colours, share, stats, theme")
    finally:
        page.quit()


def chances(failures, url, profile, logs, console, secrets, words, work):  # pylint: disable=unused-argument
    """The candidates listed the likeliest first, each with its chance, a rare word marked:
    after tares, count and ingot against pinot, a word of the large tier, four are left."""
    check = failures.check
    page = Page(url, profile, logs)
    try:
        page.driver.execute_script("localStorage.clear()")
        page.open()
        for word in ("tares", "count", "ingot"):
            before = page.board()["submitted"]
            page.type_word(word)
            page.mark_by_clicks(game_marks(word, "pinot"))
            page.click("#submit")
            page.submitted(before, f"the answer to {word}")
        check(page.board()["recommended"] == "pinot", f"the likeliest candidate recommended: {page.board()['recommended']}")
        page.click("#show-candidates")
        page.wait("the candidates listed", lambda f: page.driver.execute_script(
            "return document.querySelectorAll('#candidate-list li').length") > 0)
        items = page.driver.execute_script(
            "return [...document.querySelectorAll('#candidate-list li')].map((li) => li.textContent)")
        check(items == ["pinot 30% rare", "kinot 23% rare", "minot 23% rare", "nilot 23% rare"],
              f"the candidates with their chances, the likeliest first: {items}")
        # The filter: letters each shown word holds, or a pattern of places.
        shown = ("return [...document.querySelectorAll('#candidate-list li')].filter((li) => !li.hidden)"
                 ".map((li) => li.querySelector('.word').textContent)")
        for typed, expected in (("k", ["kinot"]), ("l", ["nilot"]), (".i.ot", ["pinot", "kinot", "minot", "nilot"]),
                                ("m...t", ["minot"]), ("", ["pinot", "kinot", "minot", "nilot"])):
            field = page.find("#candidate-filter")
            field.clear()
            if typed:
                field.send_keys(typed)
            else:
                field.send_keys("x", Keys.BACKSPACE)
            check(page.driver.execute_script(shown) == expected,
                  f"the filter {typed!r}: {page.driver.execute_script(shown)}")
        print(f"the candidates with their chances: {items}")
    finally:
        page.quit()


def run_test(site, assist, folder):
    failures = Failures()
    dictionary = os.path.join(folder, "dictionary.txt")
    words = read_words(dictionary)
    secrets = random.Random(SEED).sample(words, SECRETS)
    tiers = [os.path.join(folder, t) for t in TIERS if os.path.exists(os.path.join(site, t))]
    console = Console(assist, dictionary, tiers)
    check_tidy(failures, os.path.join(site, "index.html"))
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_port}/"
    logs = []
    started = time.monotonic()
    try:
        with tempfile.TemporaryDirectory() as work:
            parts = (differential, session, languages, for_everyone, own_book, nothing_lost, helpers, chances,
                     best_guesses)
            # GLIMRA_PAGE_PARTS=name,name plays only those (while working on one of them).
            chosen = [n for n in os.environ.get("GLIMRA_PAGE_PARTS", "").split(",") if n]
            for part in [p for p in parts if not chosen or p.__name__ in chosen]:
                profile = tempfile.mkdtemp(dir=work)
                try:
                    part(failures, url, profile, logs, console, secrets, words, work)
                except Exception as error:  # pylint: disable=broad-except
                    failures.check(False, f"{part.__name__}: {type(error).__name__}: {error}")
        with tempfile.TemporaryDirectory() as profile:
            try:
                offline(failures, site, profile, logs)
            except Exception as error:  # pylint: disable=broad-except
                failures.check(False, f"offline: {type(error).__name__}: {error}")
        if not chosen or "offline_claim" in chosen:
            with tempfile.TemporaryDirectory() as profile:
                try:
                    offline_claim(failures, site, profile, logs, console)
                except Exception as error:  # pylint: disable=broad-except
                    failures.check(False, f"offline_claim: {type(error).__name__}: {error}")
    finally:
        server.shutdown()
    for entry in logs:
        print(f"console {entry['level']}: {entry['message']}")
    failures.check(not [e for e in logs if e["level"] == "SEVERE"], "errors in the browser's console")
    print(f"{time.monotonic() - started:.0f} s in the browser")
    if failures.count == 0:
        print("the assistant's page answers as the console")
    return 1 if failures.count else 0


def session(failures, url, profile, logs, console, secrets, words, work):
    page = Page(url, profile, logs)
    try:
        page.open()
        rows_and_answers(failures, page, console, secrets)
        modes_and_storage(failures, page, console, secrets, words, work)
    finally:
        page.quit()


def main(argv):
    if len(argv) == 2 and argv[1] == "--check-tools":
        return report_tools()
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    status = missing_tools_status()
    if status is not None:
        return status
    site, assist, folder = argv[1:]
    for path in (os.path.join(site, "index.html"), os.path.join(site, "glimra.wasm"), assist,
                 os.path.join(folder, "dictionary.txt")):
        if not os.path.exists(path):
            print(f"FAIL: {path} is missing", file=sys.stderr)
            return 1
    return run_test(site, assist, folder)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
