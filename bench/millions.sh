#!/usr/bin/env bash
# glimra-assist on word lists of millions of words: builds the release programs and
# glimra_measure, makes lists of distinct random five-letter words (perl, a fixed seed, the
# same every run) in a temporary folder, and prints the wall time and peak memory of the
# banner and first recommendation (standard input "quit"), and of one more answer after a
# line of marks.
#
#   GLIMRA_BUILD_DIR   build folder (default: build)
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: bench/millions.sh [--sizes "N ..."] [--runs R] [--keep DIR] [--help]
  --sizes "N ..."  list sizes in words (default "200000 1000000 4000000")
  --runs R         runs of each, the fastest is shown (default 1)
  --keep DIR       keeps the word lists and the program's output in DIR
  --help           this text
USAGE
}

script=millions.sh
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"

sizes="200000 1000000 4000000"
runs=1
keep=""
while (($#)); do
    case "$1" in
        --help) usage; exit 0 ;;
        --sizes | --runs | --keep)
            (($# >= 2)) || bad_usage "$1 needs a value"
            case "$1" in
                --sizes) sizes="$2" ;;
                --runs) runs="$2" ;;
                --keep) keep="$2" ;;
            esac
            shift 2 ;;
        *) bad_usage "unknown argument $1" ;;
    esac
done
for n in $sizes; do
    whole_number "$n" && ((n > 0 && n <= 11881376)) || bad_usage "bad size $n (1 to 26^5)"
done
whole_number "$runs" && ((runs > 0)) || bad_usage "--runs needs a number above 0, not $runs"

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${GLIMRA_BUILD_DIR:-$root/build}"
cd "$root"
build_release "$build"
cmake --build "$build" -j"$(nproc)" --target glimra-assist >/dev/null
assist="$build/glimra-assist"
use_work_folder "$keep" millions

printf 'quit\n' >"$work/first.in"
printf '%-10s %-22s %-22s\n' "words" "first answer (s, MB)" "second answer (s, MB)"
for n in $sizes; do
    dir="$work/words-$n"
    mkdir -p "$dir"
    perl -e 'srand(11); my ($n) = @ARGV; my %s; my @a = ("a".."z");
             while (keys %s < $n) { $s{join "", map { $a[int(rand(26))] } 1..5} = 1 }
             print "$_\n" for sort keys %s' "$n" >"$dir/dictionary.txt"
    first="$(fastest_run "$dir" "$work/first.in" first.out "$runs" 0 "$assist" --dictionary "$dir/dictionary.txt")"
    grep -q "Recommended:" "$dir/first.out" || echo "millions.sh: no recommendation for $n words" >&2
    word="$(sed -n 's/^Recommended: \([a-z]*\).*/\1/p' "$dir/first.out" | head -1)"
    printf '%s .....\nquit\n' "$word" >"$dir/second.in"
    second="$(fastest_run "$dir" "$dir/second.in" second.out "$runs" 0 "$assist" --dictionary "$dir/dictionary.txt")"
    printf '%-10s %-22s %-22s\n' "$n" "$first" "$second"
done
echo "threads: ${GLIMRA_THREADS:-every core: $(nproc)}; load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
