#!/usr/bin/env bash
# What the search's knobs do to the signatures: builds the tuning build (-DGLIMRA_TUNING=ON,
# whose knobs of strength are read from GLIMRA_KNOBS), makes the word lists in a temporary
# folder and prints, for each list, the signatures of one setting of the knobs, or of two
# side by side with their differences:
#   batch  glimra-solver's silent batch run with the list as dictionary.txt
#   play   assist_selfplay over the list (glimra-assist's self-play)
#   hard   assist_selfplay --hard
# Each is the total of tries, the games over six tries, the histogram of tries and the
# seconds the run took (timings are of one run each, on a shared machine: a guide only).
#
# The lists: the shipped dictionary.txt, and the five-letter a-z words of the Debian word
# lists wdutch and wportuguese (downloaded with apt-get download and unpacked with dpkg -x,
# nothing installed). When the download fails the output says so and those lists are left out.
#
#   GLIMRA_BUILD_DIR   build folder (default: build-tune)
set -euo pipefail

usage() {
    cat <<'EOF'
Usage: bench/tune.sh [--knobs 'name=value,...'] [--vs 'name=value,...']
                     [--lists "shipped dutch portuguese"] [--keep DIR] [--help]
  --knobs SETTING   the knobs to run with, as GLIMRA_KNOBS takes them (default: none set,
                    every knob at its default)
  --vs SETTING      a second setting, run after the first; the two are printed side by
                    side with the change from the first to the second
  --lists "..."     which lists to run: shipped, dutch, portuguese, or the path of a word
                    list (a name with a /) (default all three)
  --keep DIR        keeps the word lists and the programs' output in DIR; lists already
                    there are used again instead of downloaded (one run at a time in a
                    folder: a second would write over the first's output)
  --help            this text
GLIMRA_BUILD_DIR names the build folder (default build-tune). The knobs and their
defaults are in src/engine/knobs.h; an unknown name or a bad value stops the script.
EOF
}

script=tune.sh
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"

knobs=""
vs=""
two=0
lists="shipped dutch portuguese"
keep=""
while (($#)); do
    case "$1" in
        --help) usage; exit 0 ;;
        --knobs | --vs | --lists | --keep)
            (($# >= 2)) || bad_usage "$1 needs a value"
            case "$1" in
                --knobs) knobs="$2" ;;
                --vs) vs="$2"; two=1 ;;
                --lists) lists="$2" ;;
                --keep) keep="$2" ;;
            esac
            shift 2 ;;
        *) bad_usage "unknown argument $1" ;;
    esac
done
[[ -n "${lists// /}" ]] || bad_usage "--lists needs at least one list"
for l in $lists; do
    case "$l" in
        shipped | dutch | portuguese) ;;
        */*) [[ -f "$l" ]] || bad_usage "no word list $l" ;;
        *) bad_usage "unknown list $l (shipped, dutch, portuguese or a path)" ;;
    esac
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${GLIMRA_BUILD_DIR:-$root/build-tune}"
cd "$root"
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
echo "building in $build" >&2
cmake --preset tune -B "$build" >/dev/null
cmake --build "$build" -j"$jobs" --target glimra-solver assist_selfplay >/dev/null
solver="$build/glimra-solver"
selfplay="$build/assist_selfplay"

# A setting is checked before any run: the programs read GLIMRA_KNOBS before anything else
# and stop with status 2 and a line starting "GLIMRA_KNOBS:" when it is bad. assist_selfplay
# is given a bad option so that it stops there when the setting is good.
knob_error() {
    GLIMRA_KNOBS="$1" "$selfplay" --not-an-option 2>&1 >/dev/null | grep '^GLIMRA_KNOBS:' || true
}
[[ -n "$(knob_error kNotAKnob=1)" ]] ||
    { echo "$script: $build is not a tuning build (configure it with -DGLIMRA_TUNING=ON)" >&2; exit 1; }
for setting in "$knobs" "$vs"; do
    error="$(knob_error "$setting")"
    [[ -z "$error" ]] || bad_usage "$error"
done

use_work_folder "$keep" tune

# The word lists, each sorted and without repeats (LC_ALL=C: plain byte order).
export LC_ALL=C
list_notes=()
debian_lists() {
    [[ -s "$work/dutch.txt" && -s "$work/portuguese.txt" ]] && return 0
    if ! fetch_debian_lists wdutch wportuguese; then
        list_notes+=("NO Dutch or Portuguese list: apt-get download wdutch wportuguese failed: $(head -n 1 "$work/deb/download.log") (log in $work/deb/download.log)")
        return 1
    fi
    local dict="$work/deb/x/usr/share/dict"
    if [[ ! -f "$dict/dutch" || ! -f "$dict/portuguese" ]]; then
        list_notes+=("NO Dutch or Portuguese list: the packages hold no usr/share/dict/dutch or portuguese")
        return 1
    fi
    five_letters "$dict/dutch" >"$work/dutch.txt"
    five_letters "$dict/portuguese" >"$work/portuguese.txt"
}
names=()
files=()
for l in $lists; do
    case "$l" in
        shipped) names+=(shipped); files+=("$root/dictionary.txt") ;;
        dutch | portuguese)
            if debian_lists; then
                names+=("$l"); files+=("$work/$l.txt")
            else
                echo "$script: ${list_notes[-1]}; $l left out" >&2
            fi ;;
        *) names+=("$(basename "$l" .txt)"); files+=("$(cd "$(dirname "$l")" && pwd)/$(basename "$l")") ;;
    esac
done
((${#names[@]})) || { echo "$script: no word list to run" >&2; exit 1; }

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

# The signature of a batch report: "tries over-six histogram" (the histogram as n:count
# joined by spaces; words not found count in neither).
batch_signature() {
    sed 's/\x1b\[[0-9;]*m//g' "$1" | awk '
        /You guessed the secret word .* in [0-9]+ tries/ {
            for (i = 1; i <= NF; i++) if ($i == "tries") n = $(i - 1)
            total += n; if (n > 6) over++; count[n]++; if (n > worst) worst = n
        }
        /Out of [0-9]+ .*you found [0-9]+ secret words/ { words = $4; found = $10 }
        END {
            h = ""; for (n = 1; n <= worst; n++) if (count[n]) h = h (h == "" ? "" : " ") n ":" count[n]
            if (words != found) h = h " not-found:" words - found
            printf "%d %d %s\n", total, over, h
        }'
}
# The same from assist_selfplay's report.
selfplay_signature() {
    awk -F': ' '
        $1 == "total tries" { total = $2 } $1 == "games over six" { over = $2 } $1 == "tries" { h = $2 }
        $1 == "not found" && $2 != 0 { h = h " not-found:" $2 }
        END { printf "%d %d %s\n", total, over, h }' "$1"
}

# Runs the three programs on every list with GLIMRA_KNOBS=$1, output in folder $2; one
# line a run: "list run seconds tries over-six histogram".
run_setting() {
    local setting="$1" out="$2" i name file dir start
    mkdir -p "$out"
    for i in "${!names[@]}"; do
        name="${names[$i]}" file="${files[$i]}"
        dir="$out/$name"
        mkdir -p "$dir"
        cp "$file" "$dir/dictionary.txt"
        echo "${setting:-defaults}: $name batch" >&2
        start="$(now)"
        (cd "$dir" && printf 'y\n' | GLIMRA_KNOBS="$setting" "$solver" >batch.out 2>&1) ||
            { echo "$script: glimra-solver failed on $name (output in $dir/batch.out)" >&2; exit 1; }
        echo "$name batch $(seconds "$start" "$(now)") $(batch_signature "$dir/batch.out")"
        for mode in play hard; do
            echo "${setting:-defaults}: $name self-play $mode" >&2
            local hard=()
            [[ "$mode" == hard ]] && hard=(--hard)
            start="$(now)"
            GLIMRA_KNOBS="$setting" "$selfplay" --dictionary "$dir/dictionary.txt" "${hard[@]}" >"$dir/$mode.out" 2>&1 ||
                { echo "$script: assist_selfplay failed on $name (output in $dir/$mode.out)" >&2; exit 1; }
            echo "$name $mode $(seconds "$start" "$(now)") $(selfplay_signature "$dir/$mode.out")"
        done
    done
}

load_start="$(cut -d' ' -f1-3 /proc/loadavg)"
run_setting "$knobs" "$work/first" >"$work/first.txt"
((two)) && run_setting "$vs" "$work/second" >"$work/second.txt"

if commit="$(git -C "$root" rev-parse --short HEAD 2>/dev/null)"; then
    [[ -z "$(git -C "$root" status --porcelain -- src cmake CMakeLists.txt)" ]] ||
        commit="$commit with uncommitted changes in src, cmake or CMakeLists.txt"
else
    commit="unknown (not a git checkout)"
fi
echo
echo "commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: nproc $(nproc), load average at start $load_start, at end $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!names[@]}"; do echo "list ${names[$i]}: $(wc -l <"${files[$i]}") words"; done
for note in "${list_notes[@]}"; do echo "$note"; done
echo "A: ${knobs:-defaults}"
((two)) && echo "B: ${vs:-defaults}"
echo
if ((!two)); then
    echo "| list | run | tries | over six | histogram | s |"
    echo "|---|---|---:|---:|---|---:|"
    awk '{ h = $6; for (i = 7; i <= NF; i++) h = h " " $i
           printf "| %s | %s | %d | %d | %s | %s |\n", $1, $2, $4, $5, h, $3 }' "$work/first.txt"
else
    echo "| list | run | tries A | tries B | B - A | over six A | B | B - A | s A | s B |"
    echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
    paste -d'\n' "$work/first.txt" "$work/second.txt" | awk '
        function histogram(    h, i) { h = $6; for (i = 7; i <= NF; i++) h = h " " $i; return h }
        NR % 2 { list = $1; run = $2; s = $3; tries = $4; over = $5; ha = histogram(); next }
        {
            printf "| %s | %s | %d | %d | %+d | %d | %d | %+d | %s | %s |\n", list, run, tries, $4, $4 - tries,
                over, $5, $5 - over, s, $3
            if (ha != histogram()) diffs = diffs sprintf("| %s | %s | %s | %s |\n", list, run, ha, histogram())
        }
        END {
            if (diffs == "") { print ""; print "The histograms are the same."; exit }
            print ""; print "| list | run | histogram A | histogram B |"; print "|---|---|---|---|"; printf "%s", diffs
        }'
fi
if [[ -n "$keep" ]]; then
    echo
    echo "word lists and output kept in $work"
fi
