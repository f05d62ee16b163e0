#!/usr/bin/env bash
# glimra-solver on word lists that split poorly, where the search has the most to do for
# each word: builds the release programs and glimra_measure, makes the lists in a
# temporary folder, the same every run, and prints the wall time and peak memory of the
# first recommendation (the game-play assist from the whole list) and of the silent batch
# over every word, with the batch's average tries.
#
# The lists (perl makes them, with a fixed seed):
#   random-N   N distinct tokens of five random bytes, none of them white space
#   aa         every word aa??? of lower-case letters, 17,576 of them
#   anagram    every ordering of random sets of five distinct letters, sets drawn until
#              there are 19,800 words
#
#   GLIMRA_BUILD_DIR   build folder (default: build)
set -euo pipefail

usage() {
    cat <<'EOF'
Usage: bench/unusual.sh [--random "N ..."] [--runs R] [--threads N] [--keep DIR] [--help]
  --random "N ..."  sizes of the random-byte lists (default "100 300 5000 20000")
  --runs R          runs of the first recommendation, the fastest is shown (default 1);
                    the batch runs once
  --threads N       sets GLIMRA_THREADS=N for every run (default: every core)
  --keep DIR        keeps the word lists and the programs' output in DIR
  --help            this text
GLIMRA_BUILD_DIR names the build folder (default build).
EOF
}

script=unusual.sh
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"

random_sizes="100 300 5000 20000"
runs=1
threads=""
keep=""
while (($#)); do
    case "$1" in
        --help) usage; exit 0 ;;
        --random | --runs | --threads | --keep)
            (($# >= 2)) || bad_usage "$1 needs a value"
            case "$1" in
                --random) random_sizes="$2" ;;
                --runs) runs="$2" ;;
                --threads) threads="$2" ;;
                --keep) keep="$2" ;;
            esac
            shift 2 ;;
        *) bad_usage "unknown argument $1" ;;
    esac
done
for n in $random_sizes; do
    whole_number "$n" && ((n > 0)) || bad_usage "bad size $n"
done
whole_number "$runs" && ((runs > 0)) || bad_usage "--runs needs a number above 0, not $runs"
if [[ -n "$threads" ]]; then
    whole_number "$threads" && ((threads > 0)) || bad_usage "--threads needs a number above 0, not $threads"
    export GLIMRA_THREADS="$threads"
fi
command -v perl >/dev/null || { echo "unusual.sh: perl is needed to make the lists" >&2; exit 1; }

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${GLIMRA_BUILD_DIR:-$root/build}"
cd "$root"
build_release "$build"
use_work_folder "$keep" unusual

random_list() {
    perl -e 'binmode STDOUT; srand(7); my ($n, %seen, @out) = ($ARGV[0]);
        while (@out < $n) {
            my $w = join "", map { my $c; do { $c = int(rand(256)) } while ($c == 32 || ($c >= 9 && $c <= 13)); chr($c) } 1 .. 5;
            push @out, $w unless $seen{$w}++;
        }
        print "$_\n" for @out' "$1"
}
aa_list() {
    perl -e 'for my $x ("a" .. "z") { for my $y ("a" .. "z") { print "aa$x$y$_\n" for "a" .. "z" } }'
}
anagram_list() {
    perl -e 'srand(7); my (%family, %word);
        sub orders { my ($done, @left) = @_; return ($done) unless @left;
            return map { my @rest = @left; my ($c) = splice(@rest, $_, 1); orders($done . $c, @rest) } 0 .. $#left }
        while (keys %word < 19800) {
            my %pick; $pick{("a" .. "z")[int(rand(26))]} = 1 while keys %pick < 5;
            my $key = join "", sort keys %pick;
            next if $family{$key}++;
            $word{$_} = 1 for orders("", sort keys %pick);
        }
        print "$_\n" for sort keys %word'
}

printf 'n\ny\n*\n*****\n*****\n' >"$work/first.in"
printf 'y\n' >"$work/batch.in"

lists=""
for n in $random_sizes; do lists+=" random-$n"; done
lists+=" aa anagram"
load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
rows=""
for list in $lists; do
    dir="$work/$list"
    mkdir -p "$dir"
    case "$list" in
        random-*) random_list "${list#random-}" >"$dir/dictionary.txt" ;;
        aa) aa_list >"$dir/dictionary.txt" ;;
        anagram) anagram_list >"$dir/dictionary.txt" ;;
    esac
    words=$(wc -l <"$dir/dictionary.txt")
    echo "$list ($words words): first recommendation" >&2
    first="$(fastest_run "$dir" "$work/first.in" first.out "$runs" 0 "$solver")"
    echo "$list ($words words): batch" >&2
    batch="$(fastest_run "$dir" "$work/batch.in" batch.out 1 0 "$solver")"
    [[ "$first" == *" "* ]] || first+=" -"
    [[ "$batch" == *" "* ]] || batch+=" -"
    tries="$(grep -a -o 'is [0-9.]*$' "$dir/batch.out" | head -1 | cut -d' ' -f2)"
    found="$(grep -a -c "you found $words secret words" "$dir/batch.out" || true)"
    ((found == 1)) || echo "unusual.sh: the batch on $list did not find every word" >&2
    rows+="$list $words $first $batch ${tries:--}"$'\n'
done

echo
commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo "commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: nproc $(nproc), load average at start $load_start, at end $(cut -d' ' -f1-3 /proc/loadavg)"
echo "threads: ${GLIMRA_THREADS:-every core}"
echo
echo "| list | words | first rec s | MB | batch s | MB | ms per word | average tries |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
printf '%s' "$rows" | awk '{
    per = ($5 ~ /^[0-9.]+$/) ? sprintf("%.2f", $5 * 1000 / $2) : "-"
    printf "| %s | %d | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, per, $7 }'
if [[ -n "$keep" ]]; then
    echo
    echo "word lists and output kept in $work"
fi
