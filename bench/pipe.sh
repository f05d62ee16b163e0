#!/usr/bin/env bash
# The protocol's own cost: glimra-solver's batch over a dictionary in process, and the same
# strategy behind the protocol (bench_pipe_adapter run by glimra-pipe), side by side, each
# run RUNS times (default 3), in turn, the best time of each kept.
#
#   bench/pipe.sh BUILD_DIR [DICTIONARY] [RUNS]
set -euo pipefail
build="$(cd "${1:?usage: bench/pipe.sh BUILD_DIR [DICTIONARY] [RUNS]}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
dictionary="${2:-$root/dictionary.txt}"
runs="${3:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$dictionary" "$work/dictionary.txt"

# One timed run of a program; its figures line goes to standard error once.
timed() {
    local start end
    start="${EPOCHREALTIME/./}"
    (cd "$work" && printf 'y\n' | "$@" >"$work/out") || { echo "bench/pipe.sh: $* failed" >&2; exit 1; }
    end="${EPOCHREALTIME/./}"
    echo $((end - start))
}

# The two are run in turn, so that a change in the shared host's load meets both alike.
inProcess=0
piped=0
for ((i = 0; i < runs; i++)); do
    t="$(timed "$build/glimra-solver")"
    ((inProcess == 0 || t < inProcess)) && inProcess=$t
    ((i == 0)) && tail -n 2 "$work/out" | head -n 1 >&2
    t="$(timed "$build/glimra-pipe" "$build/bench/bench_pipe_adapter")"
    ((piped == 0 || t < piped)) && piped=$t
    ((i == 0)) && tail -n 2 "$work/out" | head -n 1 >&2
done
awk -v a="$inProcess" -v b="$piped" 'BEGIN {
    printf "in process       %8.3f s\nthrough the pipe %8.3f s\nratio            %8.3f\n", a / 1e6, b / 1e6, b / a
}'
