#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
set -euo pipefail

usage() {
    cat <<'TEXT'
Usage: scripts/fuzz.sh [SECONDS] [TARGET...]

Builds the libFuzzer targets of fuzz/ with clang++ (in build-fuzz, or in
$GLIMRA_FUZZ_BUILD_DIR) and runs each target, or only the TARGETs named, for
SECONDS (default 30), all at once. Each run starts from a temporary copy of its
seed inputs in fuzz/corpus/TARGET, so the repository is left as it is.

Exits with status 1 when any target reports a finding: a failed check, a crash,
a sanitizer report, a leak, a timeout (10 s for one input) or running out of
memory. The input that caused it is kept in BUILD/findings/TARGET/ and the run's
log in BUILD/fuzz-logs/TARGET.log; once the fault is fixed, add the input to
fuzz/corpus/TARGET/ as a regression case.

Environment: GLIMRA_FUZZ_CXX (default clang++), GLIMRA_FUZZ_BUILD_DIR, and
GLIMRA_CMAKE_ARGS for further configure arguments, e.g. -DGLIMRA_WERROR=ON.
TEXT
}

case "${1:-}" in
    -h | --help)
        usage
        exit 0
        ;;
esac

seconds=30
if [[ $# -gt 0 ]]; then
    if [[ ! "$1" =~ ^[1-9][0-9]*$ ]]; then
        echo "scripts/fuzz.sh: SECONDS must be a positive whole number, not '$1'" >&2
        usage >&2
        exit 2
    fi
    seconds="$1"
    shift
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${GLIMRA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
read -r -a cmake_args <<<"${GLIMRA_CMAKE_ARGS:-}"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="${GLIMRA_FUZZ_CXX:-clang++}" -DGLIMRA_FUZZ=ON \
    "${cmake_args[@]}" >/dev/null
cmake --build "$build" --target fuzzers -j"$(nproc)"

# fuzzers.txt: one "NAME EXECUTABLE" line per target.
declare -A executable=()
all=()
while read -r name path; do
    executable[$name]="$path"
    all+=("$name")
done <"$build/fuzzers.txt"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    targets=("${all[@]}")
fi
for target in "${targets[@]}"; do
    if [[ -z "${executable[$target]:-}" ]]; then
        echo "scripts/fuzz.sh: no fuzz target '$target' (there are: ${all[*]})" >&2
        exit 2
    fi
done

declare -A pid=()
work="$(mktemp -d)"
# On an early exit the runs still going are stopped before their corpora are removed.
trap 'for p in "${pid[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-logs"

for target in "${targets[@]}"; do
    mkdir -p "$work/$target" "$build/findings/$target"
    if [[ -d "$root/fuzz/corpus/$target" ]]; then
        cp -R "$root/fuzz/corpus/$target/." "$work/$target/"
    fi
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "${executable[$target]}" "$work/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
        >"$build/fuzz-logs/$target.log" 2>&1 &
    pid[$target]=$!
done

failed=()
for target in "${targets[@]}"; do
    if wait "${pid[$target]}"; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-logs/$target.log" | grep -o '[0-9]*$' || true)"
        echo "$target: no findings in ${seconds} s (${runs:-?} inputs)"
    else
        failed+=("$target")
        echo "$target: FINDING, log $build/fuzz-logs/$target.log, input in $build/findings/$target/"
        tail -n 40 "$build/fuzz-logs/$target.log"
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "fuzzing found faults in: ${failed[*]}" >&2
    exit 1
fi
