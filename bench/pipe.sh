#!/usr/bin/env bash
# The protocol's own cost: glimra-solver's batch over a dictionary in process, and the same
# strategy behind the protocol (bench_pipe_adapter run by glimra-pipe), side by side: the
# two are run in turn RUNS times each (default 10), one pair after another, so that a change
# in the shared host's speed meets both alike.
#
#   bench/pipe.sh BUILD_DIR [DICTIONARY] [RUNS]
#
# Prints the best and the median time of each, and the ratio both ways: of the best times,
# and the median of the ratios pair by pair. The host's speed moves by a third from one
# second to the next; the best of each can come from different moments, while a pair ran
# within two seconds, so the median of the pairs is the figure to quote.
set -euo pipefail
usage="usage: bench/pipe.sh BUILD_DIR [DICTIONARY] [RUNS]"
build="$(cd "${1:?$usage}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
dictionary="${2:-$root/dictionary.txt}"
runs="${3:-10}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$dictionary" "$work/dictionary.txt"

# One timed run of a program, in microseconds; its figures line goes to standard error
# the first time.
timed() {
    local start end
    start="${EPOCHREALTIME/./}"
    (cd "$work" && printf 'y\n' | "$@" >"$work/out") || { echo "bench/pipe.sh: $* failed" >&2; exit 1; }
    end="${EPOCHREALTIME/./}"
    echo $((end - start))
}

for ((i = 0; i < runs; i++)); do
    a="$(timed "$build/glimra-solver")"
    ((i == 0)) && tail -n 2 "$work/out" | head -n 1 >&2
    b="$(timed "$build/glimra-pipe" "$build/bench/bench_pipe_adapter")"
    ((i == 0)) && tail -n 2 "$work/out" | head -n 1 >&2
    echo "$a $b"
done | awk '
    function median(v, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { n++; a[n] = $1 / 1e6; b[n] = $2 / 1e6; r[n] = $2 / $1
      if (n == 1 || a[n] < bestA) bestA = a[n]; if (n == 1 || b[n] < bestB) bestB = b[n] }
    END {
        printf "in process        best %7.3f s  median %7.3f s\n", bestA, median(a, n)
        printf "through the pipe  best %7.3f s  median %7.3f s\n", bestB, median(b, n)
        printf "ratio             of the best %6.3f  median of %d pairs %6.3f\n", bestB / bestA, n, median(r, n)
    }'
