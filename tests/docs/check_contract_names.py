#!/usr/bin/env python3
"""The contract suite's checks as docs/strategies.md lists them are its tests, by name:
every test of tests/contract/strategy_contract_test.cpp has its row in the tables under
"What the contract suite checks", and every row names a test.

    check_contract_names.py SOURCE_DIR
"""
import re
import sys


def tests_in(source):
    return set(re.findall(r"^TEST\((\w+), (\w+)\)", source, re.M))


def rows_in(doc):
    section = re.search(r"^### What the contract suite checks\n(.*?)^#", doc, re.M | re.S)
    if section is None:
        return None
    return set(re.findall(r"^\| `(\w+)\.(\w+)` \|", section.group(1), re.M))


def main():
    root = sys.argv[1]
    with open(f"{root}/tests/contract/strategy_contract_test.cpp", encoding="utf-8") as f:
        tests = tests_in(f.read())
    with open(f"{root}/docs/strategies.md", encoding="utf-8") as f:
        rows = rows_in(f.read())
    if rows is None:
        print("docs/strategies.md: no section \"What the contract suite checks\"")
        return 1
    status = 0
    for suite, name in sorted(tests - rows):
        print(f"docs/strategies.md: no row for the contract test {suite}.{name}")
        status = 1
    for suite, name in sorted(rows - tests):
        print(f"docs/strategies.md: the row {suite}.{name} names no contract test")
        status = 1
    if not tests:
        print("tests/contract/strategy_contract_test.cpp: no test found")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
