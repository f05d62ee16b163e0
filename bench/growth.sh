#!/usr/bin/env bash
# How the programs' time and memory grow with the dictionary: builds the release programs
# and glimra_measure, makes word lists of growing size in a temporary folder, runs each
# program with each list as dictionary.txt in its working directory, and prints a table of
# wall time and peak resident memory with the growth exponents it implies.
#
# The lists: the shipped dictionary.txt; the five-letter words of the Debian word lists
# wamerican-huge and wamerican-insane (downloaded with apt-get download and unpacked with
# dpkg -x, nothing installed); larger ones made from the insane list by changing one
# letter of its words, the same every run. Without apt-get, or when the download fails,
# every size but the shipped one is made from the shipped list that way, and the output
# says so.
#
# The runs:
#   solver  glimra-solver's game-play assist from the whole list, to its first recommendation
#   batch   glimra-solver's silent batch run over the whole list (sizes up to --batch-max)
#   assist  glimra-assist to its first recommendation, empty input (when the build has it)
#
#   GLIMRA_BUILD_DIR   build folder (default: build)
set -euo pipefail

usage() {
    cat <<'EOF'
Usage: bench/growth.sh [--sizes "N ..."] [--batch-max N] [--programs "solver batch assist"]
                       [--threads N] [--runs R] [--timeout S] [--keep DIR] [--help]
  --sizes "N ..."   dictionary sizes in words (default "4667 11406 17458 40000 80000")
  --batch-max N     largest size for the batch run (default 40000)
  --programs "..."  which of solver, batch and assist to run (default all three)
  --threads N       sets GLIMRA_THREADS=N for every run (default: GLIMRA_THREADS as it
                    is, unset: every core)
  --runs R          runs of solver and assist for each size, the fastest is shown (default 1);
                    the batch runs once
  --timeout S       kills a run after S seconds and shows it as such (default: no limit)
  --keep DIR        keeps the word lists and the programs' output in DIR
  --help            this text
GLIMRA_BUILD_DIR names the build folder (default build).
EOF
}

script=growth.sh
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"

sizes="4667 11406 17458 40000 80000"
batch_max=40000
programs="solver batch assist"
threads=""
runs=1
timeout=0
keep=""
while (($#)); do
    case "$1" in
        --help) usage; exit 0 ;;
        --sizes | --batch-max | --programs | --threads | --runs | --timeout | --keep)
            (($# >= 2)) || bad_usage "$1 needs a value"
            case "$1" in
                --sizes) sizes="$2" ;;
                --batch-max) batch_max="$2" ;;
                --programs) programs="$2" ;;
                --threads) threads="$2" ;;
                --runs) runs="$2" ;;
                --timeout) timeout="$2" ;;
                --keep) keep="$2" ;;
            esac
            shift 2 ;;
        *) bad_usage "unknown argument $1" ;;
    esac
done
[[ -n "${sizes// /}" ]] || bad_usage "--sizes needs at least one size"
for n in $sizes; do
    whole_number "$n" && ((n > 0)) || bad_usage "bad size $n"
done
whole_number "$batch_max" || bad_usage "--batch-max needs a number, not $batch_max"
whole_number "$runs" && ((runs > 0)) || bad_usage "--runs needs a number above 0, not $runs"
whole_number "$timeout" || bad_usage "--timeout needs a number of seconds, not $timeout"
if [[ -n "$threads" ]]; then
    whole_number "$threads" && ((threads > 0)) || bad_usage "--threads needs a number above 0, not $threads"
fi
want_solver=0 want_batch=0 want_assist=0
for p in $programs; do
    case "$p" in
        solver) want_solver=1 ;;
        batch) want_batch=1 ;;
        assist) want_assist=1 ;;
        *) bad_usage "unknown program $p (solver, batch or assist)" ;;
    esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${GLIMRA_BUILD_DIR:-$root/build}"
cd "$root"
build_release "$build"
assist=""
if ((want_assist)); then
    if cmake --build "$build" -j"$(nproc)" --target glimra-assist >/dev/null 2>&1 && [[ -x "$build/glimra-assist" ]]; then
        assist="$build/glimra-assist"
    else
        echo "growth.sh: this build has no glimra-assist; its column stays empty" >&2
        want_assist=0
    fi
fi

use_work_folder "$keep" growth

# The word lists, each sorted and without repeats (LC_ALL=C: plain byte order).
export LC_ALL=C
five_letters "$root/dictionary.txt" >"$work/shipped.txt"
base="$work/shipped.txt"
source_note="larger lists made from the insane list"
debian=0
if fetch_debian_lists wamerican-huge wamerican-insane; then
    huge="$work/deb/x/usr/share/dict/american-english-huge"
    insane="$work/deb/x/usr/share/dict/american-english-insane"
    if [[ -f "$huge" && -f "$insane" ]]; then
        five_letters "$huge" >"$work/huge.txt"
        five_letters "$insane" >"$work/insane.txt"
        base="$work/insane.txt"
        debian=1
    fi
fi
if ((!debian)); then
    source_note="NO Debian word lists (apt-get download failed or is missing): every size but the shipped one made from the shipped list"
    echo "growth.sh: $source_note" >&2
fi

# Writes a list of exactly $1 words to standard output, sorted. A list of that size as it
# is when there is one; a smaller size is an even sample of the base list; a larger one is
# the base list and then its variations, the letter at place p moved k steps on in the
# alphabet (wrapping), for k = 1..25 and within each k p = 1..5, over the base words in
# order, each new word taken once until there are enough.
make_list() {
    local n="$1" f
    for f in "$work/shipped.txt" "$work/huge.txt" "$work/insane.txt"; do
        if [[ -f "$f" ]] && (($(wc -l <"$f") == n)); then
            cat "$f"
            return
        fi
    done
    awk -v n="$n" '
        BEGIN { a = "abcdefghijklmnopqrstuvwxyz" }
        { w[NR] = $0; seen[$0] = 1 }
        END {
            if (n <= NR) {
                for (i = 0; i < n; i++) print w[int(i * NR / n) + 1]
                exit
            }
            count = NR
            for (i = 1; i <= NR; i++) print w[i]
            for (k = 1; k <= 25 && count < n; k++)
                for (p = 1; p <= 5 && count < n; p++)
                    for (i = 1; i <= NR && count < n; i++) {
                        c = index(a, substr(w[i], p, 1)) + k
                        if (c > 26) c -= 26
                        v = substr(w[i], 1, p - 1) substr(a, c, 1) substr(w[i], p + 1)
                        if (!(v in seen)) { seen[v] = 1; count++; print v }
                    }
        }' "$base" | sort
}

printf 'n\ny\n*\n*****\n*****\n' >"$work/first.in"
printf 'y\n' >"$work/batch.in"
: >"$work/empty.in"

if [[ -n "$threads" ]]; then
    export GLIMRA_THREADS="$threads"
    thread_note="$threads (GLIMRA_THREADS=$threads)"
elif [[ -n "${GLIMRA_THREADS:-}" ]]; then
    thread_note="$GLIMRA_THREADS (GLIMRA_THREADS from the environment)"
else
    thread_note="every core: $(nproc)"
fi

# Checks that a run wrote what it should; a run that answered nothing is a failure.
expect() {
    local file="$1" text="$2"
    grep -q -- "$text" "$file" || echo "growth.sh: $file lacks \"$text\"" >&2
}

load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
results="$work/results.txt"
notes="$work/notes.txt"
: >"$results"
: >"$notes"
for n in $sizes; do
    dir="$work/words-$n"
    mkdir -p "$dir"
    make_list "$n" >"$dir/dictionary.txt"
    got=$(wc -l <"$dir/dictionary.txt")
    first="- -" batch="- -" help="- -"
    if ((want_solver)); then
        echo "size $n: glimra-solver first recommendation" >&2
        first="$(fastest_run "$dir" "$work/first.in" solver.out "$runs" "$timeout" "$solver")"
        [[ "$first" == *" "* ]] && expect "$dir/solver.out" "recommented the word"
    fi
    if ((want_batch && n <= batch_max)); then
        echo "size $n: glimra-solver batch" >&2
        batch="$(fastest_run "$dir" "$work/batch.in" batch.out 1 "$timeout" "$solver")"
        [[ "$batch" == *" "* ]] && expect "$dir/batch.out" "you found $got secret words"
    fi
    if ((want_assist)); then
        echo "size $n: glimra-assist first recommendation" >&2
        help="$(fastest_run "$dir" "$work/empty.in" assist.out "$runs" "$timeout" "$assist")"
        [[ "$help" == *" "* ]] && expect "$dir/assist.out" "Recommended:"
    fi
    # What the programs said about their limits at this size (a budget that cut the search
    # short changes how the figures grow).
    for out in solver batch assist; do
        [[ -f "$dir/$out.out" ]] || continue
        grep -a -i -E 'too large|budget' "$dir/$out.out" | sort -u | sed "s/^/- $got words, $out: /" >>"$notes" || true
    done
    # One line a size: words, then seconds and MB of each run ("-" for none).
    echo "$got ${first/#killed/killed -} ${batch/#killed/killed -} ${help/#killed/killed -}" |
        sed -E 's/failed\(([0-9]+)\)/failed(\1) -/g' >>"$results"
done

echo
if commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null)"; then
    [[ -z "$(git -C "$root" status --porcelain -- src cmake CMakeLists.txt)" ]] ||
        commit="$commit with uncommitted changes in src, cmake or CMakeLists.txt"
else
    commit="unknown (not a git checkout)"
fi
echo "commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: nproc $(nproc), $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), load average at start $load_start, at end $(cut -d' ' -f1-3 /proc/loadavg)"
echo "threads: $thread_note"
echo "word lists: $source_note"
echo
awk '
    function num(x) { return x ~ /^[0-9.]+$/ }
    function cell(x, fmt) { return num(x) ? sprintf(fmt, x) : x }
    # The exponent from the first size to the last at which column x has a figure.
    function span(x,    i, lo, hi) {
        for (i = 1; i <= NR; i++) if (num(x[i])) { if (!lo) lo = i; hi = i }
        return lo && hi > lo ? exponent(x[lo], x[hi], n[lo], n[hi]) : "-"
    }
    function exponent(a, b, m, n) {
        if (!num(a) || !num(b) || a <= 0 || b <= 0) return "-"
        return sprintf("%.2f", log(b / a) / log(n / m))
    }
    {
        n[NR] = $1; fs[NR] = $2; fm[NR] = $3; bs[NR] = $4; bm[NR] = $5; as[NR] = $6; am[NR] = $7
    }
    END {
        print "| words | solver first rec s | MB | solver batch s | MB | ms per word | assist first rec s | MB |"
        print "|---:|---:|---:|---:|---:|---:|---:|---:|"
        for (i = 1; i <= NR; i++) {
            per = num(bs[i]) ? sprintf("%.3f", bs[i] * 1000 / n[i]) : "-"
            printf "| %d | %s | %s | %s | %s | %s | %s | %s |\n", n[i], cell(fs[i], "%.3f"), cell(fm[i], "%.1f"),
                cell(bs[i], "%.2f"), cell(bm[i], "%.1f"), per, cell(as[i], "%.3f"), cell(am[i], "%.1f")
        }
        if (NR < 2) exit
        print ""
        print "Growth between sizes: the exponent e with figure2 / figure1 = (words2 / words1)^e"
        print "(1 grows as the list, 2 as its square; a whole run includes the start of the program)."
        print ""
        print "| words | word ratio | solver first rec s | MB | solver batch s | MB | assist first rec s | MB |"
        print "|---|---:|---:|---:|---:|---:|---:|---:|"
        for (i = 2; i <= NR; i++) {
            printf "| %d -> %d | %.2f | %s | %s | %s | %s | %s | %s |\n", n[i - 1], n[i], n[i] / n[i - 1],
                exponent(fs[i - 1], fs[i], n[i - 1], n[i]), exponent(fm[i - 1], fm[i], n[i - 1], n[i]),
                exponent(bs[i - 1], bs[i], n[i - 1], n[i]), exponent(bm[i - 1], bm[i], n[i - 1], n[i]),
                exponent(as[i - 1], as[i], n[i - 1], n[i]), exponent(am[i - 1], am[i], n[i - 1], n[i])
        }
        printf "| %d -> %d, each column over its own sizes | %.2f | %s | %s | %s | %s | %s | %s |\n", n[1], n[NR],
            n[NR] / n[1], span(fs), span(fm), span(bs), span(bm), span(as), span(am)
    }' "$results"
if [[ -s "$notes" ]]; then
    echo
    echo "What the programs said of their limits:"
    cat "$notes"
fi
if [[ -n "$keep" ]]; then
    echo
    echo "word lists and output kept in $work"
fi
