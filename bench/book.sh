#!/usr/bin/env bash
# The opening book's choice against a wider search's: for each word list, in glimra-assist's
# normal mode (counted colours, six tries), makes the book as the assistant would, then
# plays out the 20 best openings by one-step score and the book's opening with the search
# at width WIDTH (default 20) at every set, its work budgets raised out of reach and its
# search limit above the list's size, so that every set below an opening is searched, not
# estimated. Each opening's cost is the tries over every secret. Prints per list the best
# of the twenty, the book's opening under the same search and the gap between them.
#
# The lists: the shipped dictionary.txt, and the five-letter a-z words of the Debian word
# lists wdutch and wportuguese (downloaded with apt-get download and unpacked with dpkg -x,
# nothing installed), as bench/tune.sh takes them.
#
#   GLIMRA_BUILD_DIR   build folder (default: build-tune, a tuning build)
#   GLIMRA_THREADS     openings played out at once (default 8)
set -euo pipefail

usage() {
    cat <<'EOF2'
Usage: bench/book.sh [--width N] [--count N] [--lists "shipped dutch portuguese"] [--keep DIR] [--help]
  --width N       the search's width at every set (default 20)
  --count N       how many openings by one-step score to play out (default 20)
  --lists "..."   which lists: shipped, dutch, portuguese (default all three)
  --keep DIR      keeps the word lists and the output in DIR
  --help          this text
EOF2
}

script=book.sh
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"

width=20
count=20
lists="shipped dutch portuguese"
keep=""
while (($#)); do
    case "$1" in
        --help) usage; exit 0 ;;
        --width | --count | --lists | --keep)
            (($# >= 2)) || bad_usage "$1 needs a value"
            case "$1" in
                --width)
                    if ! whole_number "$2" || (($2 == 0)); then bad_usage "--width needs a whole number above 0"; fi
                    width="$2" ;;
                --count) whole_number "$2" || bad_usage "--count needs a whole number"; count="$2" ;;
                --lists) lists="$2" ;;
                --keep) keep="$2" ;;
            esac
            shift 2 ;;
        *) bad_usage "unknown argument $1" ;;
    esac
done
for l in $lists; do
    case "$l" in shipped | dutch | portuguese) ;; *) bad_usage "unknown list $l" ;; esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${GLIMRA_BUILD_DIR:-$root/build-tune}"
cd "$root"
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
echo "building in $build" >&2
cmake --preset tune -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target book_check >/dev/null
check="$build/bench/book_check"

use_work_folder "$keep" book
export LC_ALL=C
debian_lists() {
    [[ -s "$work/dutch.txt" && -s "$work/portuguese.txt" ]] && return 0
    fetch_debian_lists wdutch wportuguese || return 1
    five_letters "$work/deb/x/usr/share/dict/dutch" >"$work/dutch.txt"
    five_letters "$work/deb/x/usr/share/dict/portuguese" >"$work/portuguese.txt"
}

# The restricted search: every width the same, nothing estimated for want of budget.
wide="kWidth1=$width,kWidth2=$width,kWidth3=$width,kWidth4=$width,kWidth5=$width"
wide+=",kWorkBudget=100000000000,kWorkPerCandidate=100000000000,kRankingsPerCandidate=100000000"
wide+=",kFullBudgetTries=100,kSearchLimit=1000000"

echo "| list | words | book's opening (its own search) | best of $count at width $width | tries | past six | book's opening at width $width | tries | past six | gap | s |"
echo "|---|---:|---|---|---:|---:|---|---:|---:|---:|---:|"
for l in $lists; do
    if [[ "$l" == shipped ]]; then
        file="$root/dictionary.txt"
    else
        debian_lists || { echo "$script: the Debian lists could not be fetched; $l left out" >&2; continue; }
        file="$work/$l.txt"
    fi
    start=$(date +%s)
    echo "$l: making the book" >&2
    read -r _ opening tries over < <("$check" book "$file")
    echo "$l: playing out $count openings and $opening at width $width" >&2
    GLIMRA_KNOBS="$wide" "$check" cost "$file" "$count" "$opening" >"$work/$l-wide.txt"
    # The first $count lines are the ranking's openings; the book's is among them or last.
    awk -v list="$l" -v words="$(wc -l <"$file")" -v count="$count" -v opening="$opening" \
        -v own="$opening $tries / $over" -v seconds="$(($(date +%s) - start))" '
        NR <= count && (best == "" || $2 < bestTries) { best = $1; bestTries = $2; bestOver = $3 }
        $1 == opening { bookTries = $2; bookOver = $3 }
        END {
            printf "| %s | %d | %s | %s | %d | %d | %s | %d | %d | %+.3f %% | %d |\n", list, words, own, best, bestTries,
                bestOver, opening, bookTries, bookOver, 100.0 * (bookTries - bestTries) / bestTries, seconds
        }' "$work/$l-wide.txt"
done
