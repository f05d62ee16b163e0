#!/usr/bin/env bash
# Runs the batch evaluation of several strategy programs on one dictionary and compares
# them: a table of the summary figures, a histogram of tries, the hardest words of each
# and a CSV with the tries of every program on every word. It only reads what the
# programs print.
set -euo pipefail
export LC_ALL=C

me="scripts/score.sh"

usage() {
    cat <<'USAGE'
Usage: scripts/score.sh [--dictionary FILE] [--csv FILE] [--html FILE] [--top N]
                       [--timeout SECONDS] [--batch-timeout SECONDS] [--stderr DIR]
                       [--pipe 'COMMAND [ARGS...]']... [PROGRAM...]
       scripts/score.sh --help | --version

Runs the batch evaluation (menu answer "y") of every PROGRAM on one dictionary and
compares them: a table of average, total tries, words found, worst and time; a
histogram of tries; the N hardest words of each; and a CSV of the tries of every
program on every word, one row per test in test order (a lost word counts 51 tries,
as the programs count it).

  --dictionary FILE  the words to test (default: the shipped dictionary.txt)
  --csv FILE         where the CSV goes (default: score.csv in the build folder)
  --html FILE        also write the scoreboard as one self-contained web page: the
                     table, the histograms on one chart, the hardest words of all
                     programs together, the dictionary (words, SHA-256) and versions
  --top N            how many hardest words to list per program (default 10)
  --timeout SECONDS  how long a protocol strategy may take over one reply, as
                     glimra-pipe --timeout (default glimra-pipe's, 600); one that
                     takes longer fails. Programs whose strategy is compiled in have
                     no replies and no such limit
  --batch-timeout SECONDS
                     how long one program may take for the whole batch (default
                     600); a program still running then is stopped and counts as failed
  --stderr DIR       keep the standard error of each protocol strategy (--pipe, or a
                     program of the build made by glimra_pipe_strategy) in DIR, made
                     if need be: one file a program, its name made of the program's
                     name ("fixture good #2" in fixture_good__2.stderr). A program that
                     fails is named with its file; without --stderr, the standard error
                     of a batch's silent calls is not shown
  --pipe '[--option NAME=VALUE]... COMMAND [ARGS...]'
                     also score a strategy program of the line protocol
                     (docs/protocol.md), run by glimra-pipe; the string is split into
                     words as the shell splits them. The leading --option words go to
                     glimra-pipe (values for options the strategy declares). The
                     program is named by the name its handshake declares, followed by
                     the options given, "(NAME=VALUE, ...)" (by its last word's file
                     name when the handshake fails); a name met twice gets " #2", " #3".
                     Words that name files of the current folder are passed as absolute
                     paths, as the strategy runs in a temporary folder. May be given more
                     than once. So are the relative entries of PYTHONPATH and NODE_PATH
                     (PYTHONPATH=python finds the tree's package from the root).
  -h, --help         this text
  --version          the version of glimra it comes with

PROGRAM is a program of the build (built with the release preset if needed) or a path
to a program (anything with a '/', run as it is). Without PROGRAM or --pipe: every strategy
program of the build, from <build>/strategy-programs.txt. GLIMRA_BUILD_DIR chooses the
build folder (default: build) and GLIMRA_JOBS the jobs of that build (default: nproc);
GLIMRA_PIPE chooses the glimra-pipe program (default: the one of the build, built if
needed). While a program runs, its progress is shown on
standard error: a line rewritten in place on a terminal, else a line every 5 seconds and
one when it is done.

Exit status: 0 on success; 1 when a program fails, is stopped by the time limit, tests
no words or its report is incomplete, or when the dictionary holds no five-letter word
(the figures of the other programs are still shown); 2 for bad usage (unknown option,
missing dictionary, unknown program).
USAGE
}

bad_usage() {
    echo "$me: $1" >&2
    echo "Try '$me --help'." >&2
    exit 2
}

root="$(cd "$(dirname "$0")/.." && pwd)"

# The project version, from the source's top CMakeLists.txt, which is there with or
# without a build.
project_version() {
    local version
    version="$(sed -n 's/^project([^)]* VERSION \([0-9][0-9.]*\).*/\1/p' "$root/CMakeLists.txt" | head -n 1)"
    [[ -n "$version" ]] || {
        echo "$me: no project version in $root/CMakeLists.txt" >&2
        return 1
    }
    echo "$version"
}

build="${GLIMRA_BUILD_DIR:-$root/build}"
dictionary="$root/dictionary.txt"
unset csv # score.csv in the build folder unless --csv says otherwise
html="" # no page unless asked
top=10
limit=600       # the whole batch of one program (--batch-timeout)
reply_limit=""  # one reply of a protocol strategy (--timeout); glimra-pipe's own by default
stderr_dir=""   # where the protocol strategies' standard error is kept (--stderr); nowhere by default
stderr_given=0
programs=()
pipes=() # the --pipe strings, in order

while (($# > 0)); do
    case "$1" in
        -h | --help)
            usage
            exit 0
            ;;
        --html)
            (($# >= 2)) || bad_usage "option '$1' needs a value"
            html="$2"
            shift 2
            ;;
        --html=*) html="${1#*=}" && shift ;;
        --version)
            version="$(project_version)" || exit 1
            echo "score.sh (glimra) $version"
            exit 0
            ;;
        --dictionary | --csv | --top | --timeout | --batch-timeout | --pipe | --stderr)
            (($# >= 2)) || bad_usage "option '$1' needs a value"
            case "$1" in
                --dictionary) dictionary="$2" ;;
                --csv) csv="$2" ;;
                --top) top="$2" ;;
                --timeout) reply_limit="$2" ;;
                --batch-timeout) limit="$2" ;;
                --pipe) pipes+=("$2") ;;
                --stderr) stderr_dir="$2" && stderr_given=1 ;;
            esac
            shift 2
            ;;
        --dictionary=*) dictionary="${1#*=}" && shift ;;
        --csv=*) csv="${1#*=}" && shift ;;
        --top=*) top="${1#*=}" && shift ;;
        --timeout=*) reply_limit="${1#*=}" && shift ;;
        --batch-timeout=*) limit="${1#*=}" && shift ;;
        --pipe=*) pipes+=("${1#*=}") && shift ;;
        --stderr=*) stderr_dir="${1#*=}" && stderr_given=1 && shift ;;
        --)
            shift
            programs+=("$@")
            break
            ;;
        -?*) bad_usage "unknown option '$1'" ;;
        *)
            programs+=("$1")
            shift
            ;;
    esac
done

[[ "$top" =~ ^[0-9]+$ ]] || bad_usage "--top needs a whole number, not '$top'"
top=$((10#$top))
[[ -f "$dictionary" && -r "$dictionary" ]] || bad_usage "cannot read the dictionary '$dictionary'"
[[ "$limit" =~ ^[0-9]+(\.[0-9]+)?$ && ! "$limit" =~ ^[0.]+$ ]] ||
    bad_usage "--batch-timeout needs a number of seconds above 0, not '$limit'"
[[ "${GLIMRA_JOBS:-1}" =~ ^[1-9][0-9]*$ ]] || bad_usage "GLIMRA_JOBS needs a number of jobs above 0, not '$GLIMRA_JOBS'"
[[ -z "$reply_limit" || ("$reply_limit" =~ ^[0-9]+(\.[0-9]+)?$ && ! "$reply_limit" =~ ^[0.]+$) ]] ||
    bad_usage "--timeout needs a number of seconds above 0, not '$reply_limit'"
# The limit of one reply reaches glimra-pipe (below) and the programs of the build whose
# strategy is a protocol program, which read it here.
[[ -z "$reply_limit" ]] || export GLIMRA_PIPE_TIMEOUT="$reply_limit"
# The programs run in a temporary folder, where a relative entry of a module search path
# (PYTHONPATH=python, NODE_PATH=js) would name nothing: each is made absolute here, as the
# file words of a --pipe command are below. Empty entries stay as they are.
absolute_search_path() {
    local rest="$1" entry out=""
    while :; do
        entry="${rest%%:*}"
        [[ -z "$entry" || "$entry" == /* ]] || entry="$PWD/$entry"
        out+="$entry"
        [[ "$rest" == *:* ]] || break
        rest="${rest#*:}"
        out+=":"
    done
    printf '%s' "$out"
}
for variable in PYTHONPATH NODE_PATH; do
    [[ -z "${!variable:-}" ]] || export "$variable=$(absolute_search_path "${!variable}")"
done
((stderr_given == 0)) || [[ -n "$stderr_dir" ]] || bad_usage "--stderr needs a folder name"
if [[ -n "$stderr_dir" ]]; then
    mkdir -p -- "$stderr_dir" 2>/dev/null && [[ -w "$stderr_dir" ]] ||
        bad_usage "cannot make or write the folder for the standard error '$stderr_dir'"
    stderr_dir="$(cd "$stderr_dir" && pwd)"
fi
# The CSV stays out of the source tree: by default it goes into the build folder,
# made when the CSV is written.
if [[ -z "${csv+given}" ]]; then
    csv="$build/score.csv"
else
    [[ -n "$csv" ]] || bad_usage "--csv needs a file name"
    [[ -d "$(dirname "$csv")" ]] || bad_usage "no folder for the CSV '$csv'"
fi

# The harness tests the five-byte whitespace-separated tokens of the file, in order.
total="$(awk -F'[ \t\v\f\r]+' '{ for (i = 1; i <= NF; i++) if (length($i) == 5) n++ } END { print n + 0 }' \
    "$dictionary")"
if ((total == 0)); then
    echo "$me: the dictionary '$dictionary' holds no five-letter word; there is nothing to score" >&2
    exit 1
fi

# Splits a --pipe string into words as the shell does (quotes and backslashes, no
# expansions) into the array "split", one word per element.
split_words() {
    split=()
    local word
    while IFS= read -r -d '' word; do
        split+=("$word")
    done < <(xargs -r printf '%s\0' <<<"$1" 2>/dev/null)
    # xargs fails on an unmatched quote, after passing on the words before it.
    wait "$!" || return 1
    ((${#split[@]} > 0))
}
[[ -z "$html" || -d "$(dirname "$html")" ]] || bad_usage "no folder for the page '$html'"

# Bare names are programs of the build; configure first, which also writes the list of
# strategy programs.
configured=0
configure() {
    if ((configured == 0)); then
        (cd "$root" && cmake --preset release -B "$build" >/dev/null)
        configured=1
    fi
}

if ((${#programs[@]} == 0 && ${#pipes[@]} == 0)); then
    configure
    if [[ -f "$build/strategy-programs.txt" ]]; then
        while IFS= read -r name; do
            [[ -n "$name" ]] && programs+=("$name")
        done <"$build/strategy-programs.txt"
    fi
    ((${#programs[@]} > 0)) || programs=(glimra glimra-solver)
fi

names=()    # shown in the report
paths=()    # absolute paths of the executables
commands=() # the --pipe string of a protocol strategy, empty for a menu program
targets=()  # build targets to make
for program in "${programs[@]}"; do
    if [[ "$program" == */* ]]; then
        [[ -f "$program" && -x "$program" ]] || bad_usage "no such program: '$program'"
        paths+=("$(cd "$(dirname "$program")" && pwd)/$(basename "$program")")
        names+=("$(basename "$program")")
    else
        targets+=("$program")
        paths+=("")
        names+=("$program")
    fi
    commands+=("")
done

# Each --pipe is glimra-pipe with the command after it; its name is the file name of
# the command's last word.
pipe=""
if ((${#pipes[@]} > 0)); then
    if [[ -n "${GLIMRA_PIPE:-}" ]]; then
        [[ -f "$GLIMRA_PIPE" && -x "$GLIMRA_PIPE" ]] || bad_usage "GLIMRA_PIPE names no program: '$GLIMRA_PIPE'"
        pipe="$(cd "$(dirname "$GLIMRA_PIPE")" && pwd)/$(basename "$GLIMRA_PIPE")"
    else
        targets+=(glimra-pipe)
    fi
fi
# The words of a --pipe string after its leading --option words go into "split", those
# words (as glimra-pipe takes them) into "pipe_options".
split_pipe() {
    split_words "$1" || return 1
    pipe_options=()
    while ((${#split[@]} > 0)); do
        case "${split[0]}" in
            --option=*) pipe_options+=("${split[0]}") && split=("${split[@]:1}") ;;
            --option)
                ((${#split[@]} >= 2)) || return 1
                pipe_options+=("--option=${split[1]}")
                split=("${split[@]:2}")
                ;;
            *) break ;;
        esac
    done
    ((${#split[@]} > 0))
}
for command in "${pipes[@]}"; do
    split_pipe "$command" || bad_usage "--pipe needs a command, with its quotes matched, not '$command'"
    names+=("$(basename "${split[-1]}")")
    paths+=("$pipe")
    commands+=("$command")
done

# A name is shown in the table's columns, the page and the CSV: one with a tab, a line end
# or another control character would shift them all.
check_names() {
    local name
    for name in "${names[@]}"; do
        [[ "$name" != *[[:cntrl:]]* ]] ||
            bad_usage "a program's name holds a tab, a line end or another control character, which the scoreboard cannot show: $(printf '%q' "$name")"
    done
}
check_names

if ((${#targets[@]} > 0)); then
    configure
    if ! cmake --build "$build" -j"${GLIMRA_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null; then
        known="$(cmake --build "$build" --target help 2>/dev/null || true)"
        for target in "${targets[@]}"; do
            grep -qxF "... $target" <<<"$known" || bad_usage "no such program in the build: '$target'"
        done
        echo "$me: building ${targets[*]} failed" >&2
        exit 1
    fi
    # A program of the build sits in the folder of the CMakeLists.txt that defines it.
    built() {
        find "$build" -name CMakeFiles -prune -o -type f -perm -u+x -name "$1" -print | sort | head -n 1
    }
    for i in "${!paths[@]}"; do
        [[ -z "${paths[$i]}" ]] || continue
        if [[ -n "${commands[$i]}" ]]; then
            [[ -n "$pipe" ]] || pipe="$(built glimra-pipe)"
            [[ -n "$pipe" ]] || bad_usage "the build made no program 'glimra-pipe'"
            paths[i]="$pipe"
        else
            paths[i]="$(built "${names[$i]}")"
            [[ -n "${paths[$i]}" ]] || bad_usage "the build made no program '${names[$i]}'"
        fi
    done
fi

# The words of program i's command line into the array "argv": a menu program runs
# alone; a protocol strategy runs under glimra-pipe, in the temporary folder, so the
# words that name files here become absolute paths (not the first, which the system
# looks up on the PATH unless it has a '/').
command_line() {
    local i="$1" k
    argv=("${paths[$i]}")
    [[ -n "${commands[$i]}" ]] || return 0
    split_pipe "${commands[$i]}"
    for k in "${!split[@]}"; do
        [[ "${split[$k]}" != /* && -e "${split[$k]}" ]] || continue
        ((k > 0)) || [[ "${split[$k]}" == */* ]] || continue
        split[k]="$PWD/${split[$k]}"
    done
    argv+=(${pipe_options[@]+"${pipe_options[@]}"} ${reply_limit:+--timeout "$reply_limit"} -- "${split[@]}")
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# A protocol strategy goes by the name its handshake declares and the options it is given:
# two runs of one script with other options are told apart. glimra-pipe --describe asks.
for i in "${!commands[@]}"; do
    [[ -n "${commands[$i]}" ]] || continue
    command_line "$i"
    mkdir -p "$tmp/describe"
    declared="$(cd "$tmp/describe" && timeout -k 5 "$limit" "${argv[0]}" --describe "${argv[@]:1}" 2>/dev/null |
        sed -n 's/^name //p' | head -n 1)" || declared=""
    [[ -n "$declared" ]] || continue
    given=""
    for option in ${pipe_options[@]+"${pipe_options[@]}"}; do
        given+="${given:+, }${option#--option=}"
    done
    names[i]="$declared${given:+ ($given)}"
done
# The same name twice: the later ones numbered, in the order given.
for i in "${!names[@]}"; do
    n=1
    for ((k = 0; k < i; k++)); do [[ "${names[$k]}" != "${names[$i]}" ]] || n=$((n + 1)); done
    ((n == 1)) || names[i]="${names[$i]} #$n"
done
check_names

# Reads a program's output as it comes and shows its progress on descriptor 3: on a
# terminal one line rewritten in place ("tty"), else a line every 5 seconds and one at
# the end ("lines"), so that a log of a long run shows it moving.
progress() {
    local name="$1" line now elapsed left rate every tty=0
    local done=0 drawn=0 start="${EPOCHREALTIME/./}"
    [[ "$2" != tty ]] || tty=1
    if ((tty)); then
        every=100000
        printf '\r%s: 0/%d words\033[K' "$name" "$total" >&3
    else
        every=5000000
        drawn=$start
    fi
    while IFS= read -r line; do
        case "$line" in
            *'Well-Done!.  You guessed the secret word '* | *'Sorry.  Your final guess of "'*) done=$((done + 1)) ;;
            *) continue ;;
        esac
        now="${EPOCHREALTIME/./}"
        elapsed=$((now - start > 0 ? now - start : 1))
        ((now - drawn >= every || (tty && done == total))) || continue
        drawn=$now
        rate=$((done * 10000000 / elapsed))
        left=$(((total > done ? total - done : 0) * elapsed / done / 1000000))
        if ((tty)); then
            printf '\r%s: %d/%d words, %d.%d words/s, about %d s left\033[K' \
                "$name" "$done" "$total" $((rate / 10)) $((rate % 10)) "$left" >&3
        else
            printf '%s: %d/%d words, %d.%d words/s, about %d s left\n' \
                "$name" "$done" "$total" $((rate / 10)) $((rate % 10)) "$left" >&3
        fi
    done
    if ((tty)); then
        printf '\r\033[K' >&3
    else
        elapsed=$((${EPOCHREALTIME/./} - start))
        printf '%s: %d/%d words in %d.%d s\n' "$name" "$done" "$total" $((elapsed / 1000000)) \
            $((elapsed % 1000000 / 100000)) >&3
    fi
}

# Turns one program's batch output into one line per test (word, tries, found or lost)
# and prints its summary: average as printed, total tries, found, tests, worst found, lost.
# Fails with a message on stderr when the report is incomplete or inconsistent.
parse_report() {
    awk -v out="$2" '
        function fail(why) { print why > "/dev/stderr"; failed = 1; exit 1 }
        BEGIN {
            blue = "\033[34m"; green = "\033[32m"; red = "\033[31m"; reset = "\033[0m"
            startPrefix = "Starting test #"
            wonPrefix = green "Well-Done!.  You guessed the secret word "
            lostPrefix = red "Sorry.  Your final guess of \""
            lostMiddle = "\" did not match the secret word "
            averagePrefix = "testMe(): Your average number of tries across "
            ratePrefix = "testMe(): Out of "
            tests = 0; results = 0; found = 0; lost = 0; totalTries = 0; worst = 0
        }
        index($0, startPrefix) == 1 {
            rest = substr($0, length(startPrefix) + 1)
            mark = " with secret 5 letter word = \"" blue
            p = index(rest, mark)
            if (p == 0 || substr(rest, 1, p - 1) != tests "") next
            if (results != tests) fail("test #" (tests - 1) " has no result line")
            word = substr(rest, p + length(mark), 5)
            if (substr(rest, p + length(mark) + 5) != "\"" reset) next
            words[tests++] = word
            next
        }
        index($0, wonPrefix) == 1 {
            rest = substr($0, length(wonPrefix) + 1)
            tail = substr(rest, 6)
            if (tail !~ /^ in [0-9]+ tries\033\[0m$/) next
            sub(/^ in /, "", tail); sub(/ tries\033\[0m$/, "", tail)
            record(substr(rest, 1, 5), tail + 0, "found")
            found++
            if (tail + 0 > worst) worst = tail + 0
            next
        }
        index($0, lostPrefix) == 1 {
            rest = $0
            if (rest !~ / in <=[0-9]+ tries\033\[0m$/) next
            sub(/ tries\033\[0m$/, "", rest)
            limit = rest; sub(/.*<=/, "", limit)
            rest = substr(rest, 1, length(rest) - length(limit) - length(" in <="))
            word = substr(rest, length(rest) - 4)
            rest = substr(rest, 1, length(rest) - 5)
            if (substr(rest, length(rest) - length(lostMiddle) + 1) != lostMiddle) next
            # After the last allowed try the harness counts one more, as it does here.
            record(word, limit + 1, "lost")
            lost++
            next
        }
        index($0, averagePrefix) == 1 {
            split(substr($0, length(averagePrefix) + 1), f, " is ")
            averageCount = f[1]; average = f[2]
            next
        }
        index($0, ratePrefix) == 1 {
            n = split(substr($0, length(ratePrefix) + 1), f, " ")
            rateCount = f[1]; rateFound = f[7]
            next
        }
        function record(word, tries, how) {
            if (results >= tests) fail("a result line without its test line")
            if (word != words[results]) fail("test #" results " is " words[results] " but its result names " word)
            printf "%d\t%s\t%d\t%s\n", results, word, tries, how > out
            results++
            totalTries += tries
        }
        END {
            if (failed) exit 1
            if (average == "" || rateCount == "") fail("the average or the success rate line is missing")
            if (results != tests) fail("test #" (tests - 1) " has no result line")
            if (averageCount != tests "" || rateCount != tests "")
                fail("the report counts " averageCount " words but " tests " were tested")
            if (rateFound != found "") fail("the report found " rateFound " words, the result lines " found)
            printf "%s\t%d\t%d\t%d\t%d\t%d\n", average, totalTries, found, tests, worst, lost
        }
    ' "$1"
}

# The file of each program's kept standard error (--stderr): its name with every byte but
# letters, digits, '.', '_' and '-' made '_', numbered when two names come out the same.
stderr_files=()
if [[ -n "$stderr_dir" ]]; then
    for i in "${!names[@]}"; do
        base="$(printf '%s' "${names[$i]}" | tr -c 'A-Za-z0-9._-' '_')"
        file="$stderr_dir/$base.stderr"
        for ((k = 0; k < i; k++)); do
            [[ "${stderr_files[$k]}" != "$file" ]] || file="$stderr_dir/$base-$((i + 1)).stderr"
        done
        stderr_files+=("$file")
    done
fi

# The time limit of one program's batch in microseconds, to tell a program stopped by
# timeout from one that exits with timeout's status by itself.
limit_micros="$(awk -v s="$limit" 'BEGIN { printf "%.0f", s * 1000000 }')"

ok=()         # indexes of the programs that ran to a complete report
failures=0
for i in "${!paths[@]}"; do
    name="${names[$i]}"
    command_line "$i"
    work="$tmp/run.$i"
    mkdir "$work"
    cp "$dictionary" "$work/dictionary.txt"
    start="${EPOCHREALTIME/./}"
    # The run sits in a subshell whose standard error is thrown away, so that a program
    # killed by a signal is reported below and not also by the shell; the program's own
    # standard error goes to a file and the progress line to descriptor 3. timeout runs
    # the program in a process group of its own and stops the whole group (a protocol
    # strategy with its harness): TERM at the limit, KILL 5 s later.
    # With --stderr, a protocol strategy's standard error goes to its file in that folder
    # (glimra-pipe and the programs made by glimra_pipe_strategy read the variable); a
    # program with no such strategy makes no file.
    kept_errors=()
    if [[ -n "$stderr_dir" ]]; then
        rm -f -- "${stderr_files[$i]}"
        kept_errors=(env "GLIMRA_PIPE_STDERR=${stderr_files[$i]}")
    fi
    set +e
    mode=lines
    [[ ! -t 2 ]] || mode=tty
    (
        (cd "$work" && exec ${kept_errors[@]+"${kept_errors[@]}"} timeout -k 5 "$limit" "${argv[@]}" <<<y) \
            2>"$tmp/stderr.$i" | tee "$tmp/out.$i" |
            progress "$name" "$mode"
        exit "${PIPESTATUS[0]}"
    ) 3>&2 2>/dev/null
    status=$?
    set -e
    end="${EPOCHREALTIME/./}"
    # The hint for keeping the hidden standard error names glimra-pipe's option, or the
    # variable that a program made by glimra_pipe_strategy reads; neither is given through
    # score.sh: name score.sh's option, which sets the variable, instead.
    LC_ALL=C sed -e "s|rerun with --stderr FILE to keep it|rerun $me with --stderr DIR to keep it|" \
        -e "s|rerun with GLIMRA_PIPE_STDERR=FILE to keep it|rerun $me with --stderr DIR to keep it|" "$tmp/stderr.$i" >&2
    if ((status != 0)); then
        kept=""
        [[ -z "$stderr_dir" || ! -f "${stderr_files[$i]}" ]] ||
            kept="; its strategy's standard error is in ${stderr_files[$i]}"
        if ((status == 124 || status == 137)) && ((end - start >= limit_micros)); then
            echo "$me: $name stopped: it had not finished within the time limit of $limit s (--batch-timeout)$kept" >&2
        elif ((status > 128)); then
            echo "$me: $name failed: killed by signal $((status - 128))$kept" >&2
        else
            echo "$me: $name failed with exit status $status$kept" >&2
        fi
        failures=$((failures + 1))
        continue
    fi
    : >"$tmp/words.$i"
    if ! summary="$(parse_report "$tmp/out.$i" "$tmp/words.$i" 2>"$tmp/why.$i")"; then
        echo "$me: $name: incomplete batch report: $(cat "$tmp/why.$i")" >&2
        failures=$((failures + 1))
        continue
    fi
    if [[ "$(cut -f4 <<<"$summary")" == 0 ]]; then
        echo "$me: $name tested no words: its report counts 0 of 0" >&2
        failures=$((failures + 1))
        continue
    fi
    micros=$((end - start))
    printf '%s\t%s\t%d.%03d\n' "$name" "$summary" $((micros / 1000000)) $((micros % 1000000 / 1000)) \
        >"$tmp/summary.$i"
    if ((${#ok[@]} > 0)) && ! cmp -s <(cut -f2 "$tmp/words.${ok[0]}") <(cut -f2 "$tmp/words.$i"); then
        echo "$me: $name tested other words than ${names[${ok[0]}]}" >&2
        failures=$((failures + 1))
        continue
    fi
    ok+=("$i")
done

if ((${#ok[@]} == 0)); then
    exit 1
fi

summaries=()
words=()
for i in "${ok[@]}"; do
    summaries+=("$tmp/summary.$i")
    words+=("$tmp/words.$i")
    printf '%s\n' "${names[$i]}"
done >"$tmp/names"

# The table: one row per program.
cat "${summaries[@]}" | awk -F'\t' '
    {
        n++
        cell[n, 1] = $1; cell[n, 2] = $2; cell[n, 3] = $3; cell[n, 4] = $4 " of " $5
        cell[n, 5] = ($4 > 0 ? $6 : "-") ($7 > 0 ? " (" $7 " lost)" : ""); cell[n, 6] = $8
    }
    END {
        split("program|average|total tries|found|worst|time (s)", head, "|")
        for (c = 1; c <= 6; c++) {
            width[c] = length(head[c])
            for (r = 1; r <= n; r++) if (length(cell[r, c]) > width[c]) width[c] = length(cell[r, c])
        }
        for (c = 1; c <= 6; c++) printf (c == 1 ? "%-*s" : "  %*s"), width[c], head[c]
        printf "\n"
        for (c = 1; c <= 6; c++) { s = ""; for (k = 0; k < width[c]; k++) s = s "-"; printf (c == 1 ? "%s" : "  %s"), s }
        printf "\n"
        for (r = 1; r <= n; r++) {
            for (c = 1; c <= 6; c++) printf (c == 1 ? "%-*s" : "  %*s"), width[c], cell[r, c]
            printf "\n"
        }
    }'

# The histogram: one block per program, one row per try count up to the worst found word
# and a row for the lost words; the largest count of each program gets the full bar.
echo
echo "Tries per word:"
awk -F'\t' '
    FNR == 1 { n++; getline name[n] <names; worst[n] = 0 }
    {
        row = ($4 == "lost" ? "lost" : $3 + 0)
        if (row == "lost") hasLost[n] = 1
        else if (row > worst[n]) worst[n] = row
        if (++count[n, row] > widest[n]) widest[n] = count[n, row]
    }
    function bar(c, most,   len, s) {
        len = int(c * 40 / most + 0.5)
        if (c > 0 && len == 0) len = 1
        s = ""
        while (length(s) < len) s = s "#"
        return s
    }
    END {
        for (p = 1; p <= programs; p++) {
            if (p > n) getline name[p] <names
            printf "%s\n", name[p]
            if (worst[p] == 0 && !hasLost[p]) printf "  (no words)\n"
            for (t = 1; t <= worst[p]; t++) printf "  %4d  %-40s  %d\n", t, bar(count[p, t] + 0, widest[p]), count[p, t] + 0
            if (hasLost[p]) printf "  %4s  %-40s  %d\n", "lost", bar(count[p, "lost"], widest[p]), count[p, "lost"]
        }
    }' names="$tmp/names" programs="${#ok[@]}" "${words[@]}" | sed 's/ *$//'

# The hardest words: the most tries first, ties in test order, side by side.
if ((top > 0)) && [[ -s "${words[0]}" ]]; then
    echo
    echo "Hardest words:"
    for i in "${ok[@]}"; do
        sort -t$'\t' -k3,3nr -k1,1n "$tmp/words.$i" |
            awk -F'\t' -v top="$top" 'NR <= top { print $2 " " ($4 == "lost" ? "lost" : $3) }' >"$tmp/top.$i"
    done
    {
        printf '%s' "#"
        for i in "${ok[@]}"; do printf '\t%s' "${names[$i]}"; done
        echo
        tops=()
        for i in "${ok[@]}"; do tops+=("$tmp/top.$i"); done
        paste "${tops[@]}" | awk '{ print NR "\t" $0 }'
    } | awk -F'\t' '
        { rows++; for (c = 1; c <= NF; c++) { cell[rows, c] = $c; if (length($c) > width[c]) width[c] = length($c) } }
        NF > cols { cols = NF }
        END {
            for (r = 1; r <= rows; r++) {
                for (c = 1; c <= cols; c++) printf (c == 1 ? "%*s" : "  %-*s"), width[c], cell[r, c]
                printf "\n"
            }
        }' | sed 's/ *$//'
fi

# The CSV: one row per test, in test order, with the tries of each program.
paste "${words[@]}" | awk -F'\t' -v programs="${#ok[@]}" -v names="$tmp/names" '
    function quote(s) {
        if (s ~ /[",\r]/) {
            gsub(/"/, "\"\"", s)
            s = "\"" s "\""
        }
        return s
    }
    BEGIN {
        line = "word"
        while ((getline name <names) > 0) line = line "," quote(name)
        print line
    }
    {
        line = quote($2)
        for (p = 0; p < programs; p++) line = line "," $(4 * p + 3)
        print line
    }' >"$tmp/score.csv"
mkdir -p "$(dirname "$csv")"
mv "$tmp/score.csv" "$csv"
echo
echo "Tries of every word: $csv"

# The file program i runs, whose hash the page shows. A protocol strategy's command runs
# its first word when that is a path; a first word looked up on the PATH (python3, node)
# is an interpreter, and the first later word that is a file is the script. A strategy
# program of the build made by glimra_pipe_strategy is the file its command runs, as
# the build lists it (pipe-strategy-files.txt), not the wrapper around it.
program_file() {
    local i="$1" word found=""
    if [[ -z "${commands[$i]}" ]]; then
        [[ ! -f "$build/pipe-strategy-files.txt" ]] ||
            found="$(awk -F'\t' -v n="${names[$i]}" '$1 == n { print $2; exit }' "$build/pipe-strategy-files.txt")"
        [[ -n "$found" && -f "$found" ]] || found="${paths[$i]}"
        echo "$found"
        return
    fi
    command_line "$i"
    local skip=$((${#pipe_options[@]} + 2))
    [[ -z "$reply_limit" ]] || skip=$((skip + 2))
    split=("${argv[@]:skip}")
    if [[ "${split[0]}" == */* ]]; then
        found="${split[0]}"
    else
        for word in "${split[@]:1}"; do
            [[ -f "$word" ]] && found="$word" && break
        done
        [[ -n "$found" ]] || found="$(command -v "${split[0]}" || true)"
    fi
    [[ -n "$found" && -f "$found" ]] || found="${paths[$i]}"
    echo "$found"
}

# The page: written beside the other results, then moved into place whole.
if [[ -n "$html" ]]; then
    for i in "${ok[@]}"; do
        file="$(program_file "$i")"
        printf '%s\t%s\n' "${names[$i]}" "$(sha256sum <"$file" | cut -d' ' -f1)"
    done >"$tmp/files"
    SCOREBOARD_DICTIONARY="$(basename "$dictionary")" awk -f "$root/scripts/scoreboard-html.awk" \
        -v programs="${#ok[@]}" -v top="$top" -v version="$(project_version)" -v words="$total" \
        -v hash="$(sha256sum <"$dictionary" | cut -d' ' -f1)" -v made="$(date -u '+%Y-%m-%d %H:%M UTC')" \
        "${summaries[@]}" "${words[@]}" "$tmp/files" >"$tmp/score.html"
    mv "$tmp/score.html" "$html"
    echo "The scoreboard as a page: $html"
fi

((failures == 0)) || exit 1
