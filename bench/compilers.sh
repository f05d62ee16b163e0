#!/usr/bin/env bash
# The assistant's one-thread self-play of the shipped dictionary built by every compiler,
# side by side: g++, clang 14 and the WebAssembly module (Debian's em++, run under node),
# normal and hard mode. Builds each in its own folder, runs each --runs times and shows the
# fastest: the self-play's own time (session and games, not the process start), its ratio
# to g++, the total of tries (the same everywhere) and the peak memory (native: the
# process; the module: its own memory, without node's). Then the module's size, raw and
# gzip.
#
#   GLIMRA_BENCH_DIR   build folders' parent (default: build-compilers in the root)
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: bench/compilers.sh [--runs R] [--help]
  --runs R   runs of each, the fastest is shown (default 3)
  --help     this text
USAGE
}

script=compilers.sh
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"

runs=3
while (($#)); do
    case "$1" in
        --help) usage; exit 0 ;;
        --runs)
            (($# >= 2)) || bad_usage "$1 needs a value"
            runs="$2"
            shift 2 ;;
        *) bad_usage "unknown argument $1" ;;
    esac
done
whole_number "$runs" && ((runs > 0)) || bad_usage "--runs needs a number above 0, not $runs"
for tool in g++ clang++-14 emcmake node; do
    command -v "$tool" >/dev/null || { echo "$script: $tool not found" >&2; exit 1; }
done

root="$(cd "$(dirname "$0")/.." && pwd)"
parent="${GLIMRA_BENCH_DIR:-$root/build-compilers}"
cd "$root"
export GLIMRA_THREADS=1

for compiler in g++ clang++-14; do
    echo "building with $compiler in $parent/$compiler" >&2
    cmake --preset release -B "$parent/$compiler" -DCMAKE_CXX_COMPILER="$compiler" -DGLIMRA_TESTS=OFF \
        -DGLIMRA_BENCHMARKS=ON >/dev/null
    cmake --build "$parent/$compiler" -j"$(nproc)" --target assist_selfplay glimra_measure >/dev/null
done
echo "building the module in $parent/wasm" >&2
emcmake cmake --preset wasm -B "$parent/wasm" >"$parent/wasm-configure.log" 2>&1 || {
    cat "$parent/wasm-configure.log" >&2
    exit 1
}
cmake --build "$parent/wasm" -j"$(nproc)" >/dev/null
measure="$parent/g++/bench/glimra_measure"

# The fastest of `runs` runs of a self-play command: "seconds total MB".
fastest() {
    local best="" i out s total mb
    for ((i = 0; i < runs; i++)); do
        out="$("$@")"
        s="$(sed -n 's/^time: \([0-9.]*\) s$/\1/p' <<<"$out")"
        total="$(sed -n 's/^total tries: //p' <<<"$out")"
        mb="$(sed -n 's/^module memory: \([0-9.]*\) MB$/\1/p' <<<"$out")"
        [[ -n "$s" && -n "$total" ]] || { echo "$script: no figures from $*" >&2; exit 1; }
        if [[ -z "$best" ]] || awk -v a="$s" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best="$s $total ${mb:--}"
        fi
    done
    echo "$best"
}

# A native self-play with its peak memory, as the module's line has it.
native() {
    local program="$1"
    shift
    local out="$parent/selfplay.out" s mb status
    read -r s mb status <<<"$("$measure" --in /dev/null --out "$out" -- "$program" "$@")"
    [[ "$status" == 0 ]] || { echo "$script: $program $* ended with status $status" >&2; exit 1; }
    cat "$out"
    echo "module memory: $mb MB"
}

printf '%-6s %-10s %8s %9s %11s %8s\n' mode build "time s" "x g++" "total tries" "peak MB"
for mode in normal hard; do
    flag=()
    [[ "$mode" == hard ]] && flag=(--hard)
    base=""
    for build in g++ clang++-14 wasm; do
        if [[ "$build" == wasm ]]; then
            read -r s total mb <<<"$(fastest node tests/wasm/selfplay.mjs --module "$parent/wasm/glimra.js" "${flag[@]}")"
        else
            read -r s total mb <<<"$(fastest native "$parent/$build/assist_selfplay" --threads 1 "${flag[@]}")"
        fi
        [[ -n "$base" ]] || base="$s"
        printf '%-6s %-10s %8s %9s %11s %8s\n' "$mode" "$build" "$s" \
            "$(awk -v a="$s" -v b="$base" 'BEGIN { printf "%.2f", a / b }')" "$total" "$mb"
    done
done
wasm="$parent/wasm/glimra.wasm"
printf 'module: %s bytes (gzip -9: %s), loader %s bytes (gzip -9: %s)\n' "$(wc -c <"$wasm")" \
    "$(gzip -9c "$wasm" | wc -c)" "$(wc -c <"${wasm%.wasm}.js")" "$(gzip -9c "${wasm%.wasm}.js" | wc -c)"
echo "threads: 1; load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
