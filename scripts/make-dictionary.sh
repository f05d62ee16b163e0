#!/usr/bin/env bash
# Rebuilds the word lists and their copyright notice from Debian's American English word
# lists, which come in sizes by how common a word is, each size holding the one before:
#   dictionary.txt         wamerican (the standard size): the shipped dictionary
#   dictionary-large.txt   the words wamerican-large adds
#   dictionary-huge.txt    the words wamerican-huge adds to wamerican-large
#   dictionary-insane.txt  the words wamerican-insane adds to wamerican-huge
# A list holds every line of exactly five lowercase letters a-z, sorted bytewise, without
# repeats and without a word of an earlier list. dictionary-COPYRIGHT.txt says which file
# comes from which package, then holds the packages' copyright text as they ship it.
# Nothing is installed: the packages are downloaded and unpacked into a temporary folder.
#
#   scripts/make-dictionary.sh [VERSION]   (default 2020.12.07-2)
set -euo pipefail
case "${1:-}" in
    -h | --help)
        echo "Usage: scripts/make-dictionary.sh [VERSION]   (the word lists' Debian version; default 2020.12.07-2)"
        exit 0
        ;;
    -*)
        echo "Usage: scripts/make-dictionary.sh [VERSION]" >&2
        exit 2
        ;;
esac
[[ $# -le 1 ]] || { echo "Usage: scripts/make-dictionary.sh [VERSION]" >&2; exit 2; }
version="${1:-2020.12.07-2}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
cd "$work"

# package, file made from it, what the file says of itself in the notice
tiers=(
    "wamerican american-english dictionary.txt"
    "wamerican-large american-english-large dictionary-large.txt"
    "wamerican-huge american-english-huge dictionary-huge.txt"
    "wamerican-insane american-english-insane dictionary-insane.txt"
)
packages=()
for tier in "${tiers[@]}"; do
    read -r package _ _ <<<"$tier"
    packages+=("$package=$version")
done
apt-get download "${packages[@]}"
for deb in ./*.deb; do dpkg -x "$deb" unpacked; done

: >earlier.txt
notice="$work/notice.txt"
copyrights="$work/copyrights.txt"
: >"$copyrights"
shipped=""
{
    echo "Glimra's word lists are the five-letter words (a-z, lower case) of Debian's American"
    echo "English word lists, version $version, made from SCOWL. The sizes go by how common a"
    echo "word is, each holding the one before; each file holds only the words its size adds:"
    echo
} >"$notice"
for tier in "${tiers[@]}"; do
    read -r package list file <<<"$tier"
    grep -E '^[a-z]{5}$' "unpacked/usr/share/dict/$list" | sort -u | comm -23 - earlier.txt >"$work/$file"
    sort -u -o earlier.txt earlier.txt "$work/$file"
    printf '  %-22s %6d words, from %s\n' "$file" "$(wc -l <"$work/$file")" "$package" >>"$notice"
    # The copyright text of each package, once for every package that ships the same text.
    text="unpacked/usr/share/doc/$package/copyright"
    if [[ -z "$shipped" ]] || ! cmp -s "$text" "$shipped"; then
        { [[ -z "$shipped" ]] || echo; cat "$text"; } >>"$copyrights"
        shipped="$text"
        echo "$package" >>"$work/texts.txt"
    fi
done
{
    echo
    if (($(wc -l <"$work/texts.txt") == 1)); then
        echo "The four packages ship the same copyright file; it follows as they ship it."
    else
        echo "The packages' copyright files follow as they ship them, each once, in the order above."
    fi
    echo "-------------------------------------------------------------------------------------"
    echo
    cat "$copyrights"
} >>"$notice"

for tier in "${tiers[@]}"; do
    read -r _ _ file <<<"$tier"
    cp "$work/$file" "$root/$file"
    echo "$file: $(wc -l <"$root/$file") words"
done
cp "$notice" "$root/dictionary-COPYRIGHT.txt"
