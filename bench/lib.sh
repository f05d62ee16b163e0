# What bench/growth.sh and bench/unusual.sh share; sourced, not run. The caller defines
# usage() and sets `script` (its name for messages) before sourcing.

bad_usage() {
    echo "$script: $1" >&2
    usage >&2
    exit 2
}

whole_number() { [[ "$1" =~ ^[0-9]+$ ]]; }

# The folder for the word lists and the programs' output: `keep` when set (made if
# missing), else a temporary one removed on exit. Sets `work`.
use_work_folder() {
    local keep="$1" name="$2"
    if [[ -n "$keep" ]]; then
        mkdir -p "$keep"
        work="$(cd "$keep" && pwd)"
    else
        work="$(mktemp -d "${TMPDIR:-/tmp}/glimra-$name.XXXXXX")"
        trap 'rm -rf "$work"' EXIT
    fi
}

# Builds the release programs with the benchmarks in folder $1: glimra-solver and the
# timer glimra_measure. Sets `measure` and `solver`.
build_release() {
    local build="$1"
    echo "building in $build" >&2
    cmake --preset release -B "$build" -DGLIMRA_BENCHMARKS=ON >/dev/null
    cmake --build "$build" -j"$(nproc)" --target glimra-solver glimra_measure >/dev/null
    measure="$build/bench/glimra_measure"
    solver="$build/glimra-solver"
}

# Runs a program in folder $1 with standard input $2, its output to $1/$3, $4 times, each
# killed after $5 seconds (0: no limit), and prints "seconds MB" of the fastest run, or
# "killed" / "failed(status)" when a run did not end well.
fastest_run() {
    local dir="$1" input="$2" out="$3" times="$4" limit="$5"
    shift 5
    local best="" i s mb status
    for ((i = 0; i < times; i++)); do
        read -r s mb status <<<"$("$measure" --in "$input" --out "$dir/$out" --cwd "$dir" --timeout "$limit" -- "$@")"
        if [[ "$status" == 137 ]] && ((limit > 0)); then
            echo "killed"
            return
        elif [[ "$status" != 0 ]]; then
            echo "failed($status)"
            return
        fi
        if [[ -z "$best" ]] || awk -v a="$s" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best="$s $mb"
        fi
    done
    echo "$best"
}
