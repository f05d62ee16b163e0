# What the bench/ scripts share; sourced, not run. The caller defines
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

# A word list's five-letter a-z words, sorted, without repeats (callers set LC_ALL=C).
five_letters() { grep -E '^[a-z]{5}$' "$1" | sort -u; }

# Downloads the Debian packages named with apt-get download (nothing is installed) and
# unpacks them with dpkg -x; their word lists are then in $work/deb/x/usr/share/dict.
# False, with the reason in $work/deb/download.log, when apt-get or dpkg is missing or the
# download fails. Needs `work` (use_work_folder).
fetch_debian_lists() {
    local d
    mkdir -p "$work/deb"
    if ! command -v apt-get >/dev/null || ! command -v dpkg >/dev/null; then
        echo "apt-get or dpkg is missing" >"$work/deb/download.log"
        return 1
    fi
    (cd "$work/deb" && apt-get download "$@") >"$work/deb/download.log" 2>&1 || return 1
    for d in "$work"/deb/*.deb; do dpkg -x "$d" "$work/deb/x"; done
}
