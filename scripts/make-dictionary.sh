#!/usr/bin/env bash
# Rebuilds the word lists and their copyright notices from Debian's word lists.
#
# English, from Debian's American English word lists, which come in sizes by how common a
# word is, each size holding the one before:
#   dictionary.txt         wamerican (the standard size): the shipped dictionary
#   dictionary-large.txt   the words wamerican-large adds
#   dictionary-huge.txt    the words wamerican-huge adds to wamerican-large
#   dictionary-insane.txt  the words wamerican-insane adds to wamerican-huge
# A list holds every line of exactly five lowercase letters a-z, sorted bytewise, without
# repeats and without a word of an earlier list. dictionary-COPYRIGHT.txt says which file
# comes from which package, then holds the packages' copyright text as they ship it.
#
# Every other language, from the package and version its file languages/<code>.txt pins:
# languages/<code>/dictionary.txt holds what glimra-wordlist takes from the package's list
# (five letters of the language's alphabet, marks folded as the file says), and
# languages/<code>/COPYRIGHT.txt says what it is made of, then holds the package's
# copyright file as it ships it. glimra-wordlist is $GLIMRA_WORDLIST when set, otherwise
# build/glimra-wordlist, built (the release preset) when missing or out of date.
#
# Nothing is installed: the packages are downloaded and unpacked into a temporary folder.
#
#   scripts/make-dictionary.sh [VERSION]     English (VERSION, default 2020.12.07-2), then every language
#   scripts/make-dictionary.sh --languages   the other languages only; the English lists stay as they are
set -euo pipefail
usage="Usage: scripts/make-dictionary.sh [VERSION] | --languages"
case "${1:-}" in
    -h | --help)
        echo "$usage"
        echo "  VERSION      the English word lists' Debian version (default 2020.12.07-2); every language follows"
        echo "  --languages  only the lists of languages/*.txt other than English, at the versions they pin"
        exit 0
        ;;
    --languages) ;;
    -*)
        echo "$usage" >&2
        exit 2
        ;;
esac
[[ $# -le 1 ]] || { echo "$usage" >&2; exit 2; }
english=yes
if [[ "${1:-}" == --languages ]]; then
    english=no
    shift
fi
version="${1:-2020.12.07-2}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

# The value of KEY in the language file FILE: its first line "KEY value", comment cut off.
language_value() {
    sed -n -e 's/#.*//' -e "s/^[[:space:]]*$2[[:space:]]\{1,\}//p" "$1" | head -n 1 | sed 's/[[:space:]]*$//'
}

make_languages() {
    local wordlist="${GLIMRA_WORDLIST:-}"
    if [[ -z "$wordlist" ]]; then
        wordlist="$root/build/glimra-wordlist"
        (cd "$root" && { [[ -f build/CMakeCache.txt ]] || cmake --preset release >/dev/null; } &&
            cmake --build build --target glimra-wordlist >/dev/null)
    fi
    [[ -x "$wordlist" ]] || { echo "make-dictionary.sh: $wordlist: no glimra-wordlist there" >&2; exit 1; }
    mkdir "$work/languages"
    cd "$work/languages"
    local file code package list codes=() packages=()
    for file in "$root"/languages/*.txt; do
        code="$(language_value "$file" code)"
        [[ "$code" == en ]] && continue  # English's lists are the tiers above
        read -r package pinned <<<"$(language_value "$file" package)"
        codes+=("$code")
        packages+=("$package=$pinned")
    done
    # Two languages may share a package (wnorwegian: bokmål and nynorsk): download it once.
    mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
    apt-get download "${packages[@]}"
    for deb in ./*.deb; do dpkg -x "$deb" unpacked; done
    for code in "${codes[@]}"; do
        file="$root/languages/$code.txt"
        read -r package pinned <<<"$(language_value "$file" package)"
        list="$(language_value "$file" list)"
        mkdir "$code"
        "$wordlist" "$file" "unpacked$list" >"$code/dictionary.txt" 2>"$code/counts.txt" ||
            { cat "$code/counts.txt" >&2; exit 1; }
        {
            echo "languages/$code/dictionary.txt: the $(wc -l <"$code/dictionary.txt") words of $(language_value "$file" english) ($(language_value "$file" name)) that"
            echo "glimra-wordlist takes from $list in Debian's $package, version $pinned,"
            echo "as languages/$code.txt says: the entries that are five letters of its alphabet once"
            echo "their marks are folded, in lower case, sorted by code point, each once."
            echo
            echo "The package's copyright file follows as it ships it."
            echo "-------------------------------------------------------------------------------------"
            echo
            cat "unpacked/usr/share/doc/$package/copyright"
        } >"$code/COPYRIGHT.txt"
    done
    for code in "${codes[@]}"; do
        mkdir -p "$root/languages/$code"
        cp "$code/dictionary.txt" "$code/COPYRIGHT.txt" "$root/languages/$code/"
        echo "languages/$code/dictionary.txt: $(wc -l <"$code/dictionary.txt") words"
    done
}

if [[ "$english" == no ]]; then
    make_languages
    exit 0
fi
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
make_languages
