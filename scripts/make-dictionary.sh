#!/usr/bin/env bash
# Rebuilds dictionary.txt (and its copyright notice) from Debian's American English
# word list: every line of exactly five lowercase letters a-z, sorted bytewise,
# duplicates removed. Nothing is installed: the package is downloaded and unpacked
# into a temporary folder.
set -euo pipefail
version="${1:-2020.12.07-2}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get download "wamerican=$version"
dpkg -x wamerican_*.deb unpacked
LC_ALL=C grep -E '^[a-z]{5}$' unpacked/usr/share/dict/american-english |
  LC_ALL=C sort -u >"$root/dictionary.txt"
cp unpacked/usr/share/doc/wamerican/copyright "$root/dictionary-COPYRIGHT.txt"
echo "dictionary.txt: $(wc -l <"$root/dictionary.txt") words"
