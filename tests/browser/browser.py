"""Headless Chromium for the page tests and benchmarks: what is missing to run it, and a
browser started and a page opened the same way for each of them."""

import importlib.util
import os
import shutil
import sys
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


