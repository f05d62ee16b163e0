#!/usr/bin/env bash
# Builds a program if needed (release preset) and runs it from the repository root, where
# it finds the shipped dictionary.txt.
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: scripts/run.sh [PROGRAM [ARGS...]]
       scripts/run.sh --help

Builds PROGRAM (default: glimra) with the release preset if needed and runs it from the
repository root, where it reads the shipped dictionary.txt. A build that has work to do
says so in one line on standard error first ("run.sh: building PROGRAM..."). ARGS are passed on to the
program. PROGRAM is any program the build defines: glimra, glimra-solver, or a strategy
program of your own (see the README). GLIMRA_BUILD_DIR chooses the build folder
(default: build), GLIMRA_JOBS how many jobs the build runs at once (default: the
number of processors, nproc).
USAGE
}

case "${1:-}" in
    -h | --help)
        usage
        exit 0
        ;;
    -*)
        echo "scripts/run.sh: unknown option '$1'" >&2
        usage >&2
        exit 2
        ;;
esac

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${GLIMRA_BUILD_DIR:-$root/build}"
jobs="${GLIMRA_JOBS:-$(nproc)}"
if [[ ! "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "scripts/run.sh: GLIMRA_JOBS needs a number of jobs above 0, not '$jobs'" >&2
    exit 2
fi
program="${1:-glimra}"
shift $(($# > 0 ? 1 : 0))
cd "$root"
cmake --preset release -B "$build" >/dev/null
# One line on standard error once the build has work to do, so that a first run's minutes
# of compiling are not taken for a hang; an up-to-date program starts silently, and
# standard output is the program's alone. The build's own lines that mean work (make's
# and ninja's alike) are what tell; all of them are read, so the build is never cut off.
work='(Building|Linking|Generating|Scanning) '
cmake --build "$build" -j"$jobs" --target "$program" | {
    told=
    while IFS= read -r line; do
        if [[ -z "$told" && "$line" =~ $work ]]; then
            echo "run.sh: building $program..." >&2
            told=1
        fi
    done
}
exec "$build/$program" "$@"
