#!/usr/bin/env bash
# The scoreboard against the programs' own batch reports.
#
#   score_test.sh SCORE_SH PROGRAM_A PROGRAM_B VERSION GLIMRA_PIPE PIPE_FIXTURE EXTRAS_PY FAILING
#
# Writes a small dictionary (a repeated word, words with 'z' that glimra-first never
# finds), runs each program's batch directly, reads its report, then runs score.sh on
# both and checks that the table, the histogram, the hardest words and the CSV show the
# same figures; the same for the protocol fixture under glimra-pipe (--pipe). Then the
# failures: bad usage, a missing program, a crash, a cut report, no words, a hang.
# FAILING is a program made by glimra_pipe_strategy whose strategy fails at its first
# request, after writing on its standard error.
set -uo pipefail
export LC_ALL=C

score="$1"
programs=("$2" "$3")
version="$4"
pipe="$5"
fixture="$6"
extras="$7"
failing="$8"
export GLIMRA_PIPE="$pipe"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# 20 tokens: "cigar" twice, three words with 'z', more words sharing letters so that
# tries differ and some tie.
cat >"$tmp/dictionary.txt" <<'WORDS'
cigar rebut sissy humph awake blush focal evade naval serve
heath dwarf zesty model karma stink cigar grade jazzy
quiet
fizzy bench
WORDS
words=22

# Each program run directly: "index word tries" per test (a lost word counts 51, as the
# harness counts it), and its average, found and count lines. Number 2 is the protocol
# fixture under glimra-pipe.
for p in 0 1 2; do
    run=("${programs[$p]:-$pipe}")
    ((p < 2)) || run+=("$fixture")
    mkdir "$tmp/direct.$p"
    cp "$tmp/dictionary.txt" "$tmp/direct.$p/"
    (cd "$tmp/direct.$p" && printf 'y\n' | "${run[@]}") | sed 's/\x1b\[[0-9;]*m//g' >"$tmp/direct.$p/out" ||
        fail "${run[*]} failed when run directly"
    awk '
        /^Well-Done!\.  You guessed the secret word / { print n++, $7, $9 }
        /^Sorry\.  Your final guess of / { print n++, $(NF - 3), 51 }
    ' "$tmp/direct.$p/out" >"$tmp/direct.$p/tries"
    sed -n 's/^testMe(): Your average number of tries across [0-9]* is //p' "$tmp/direct.$p/out" >"$tmp/direct.$p/average"
    sed -n 's/^testMe(): Out of \([0-9]*\) 5-letter secret words, you found \([0-9]*\) .*/\2 of \1/p' \
        "$tmp/direct.$p/out" >"$tmp/direct.$p/found"
    [[ "$(wc -l <"$tmp/direct.$p/tries")" == "$words" ]] || fail "${run[*]}: not $words results when run directly"
    # The harness's average is total/words in six significant digits; 51 per lost word makes it so.
    [[ "$(awk -v w="$words" '{ t += $3 } END { printf "%.6g", t / w }' "$tmp/direct.$p/tries")" == \
        "$(cat "$tmp/direct.$p/average")" ]] || fail "${run[*]}: its tries do not add up to its average"
done
grep -q ' 51$' "$tmp/direct.1/tries" || fail "the second program lost no word; the fixture needs a lost word"

(cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/score.csv" --top 30 "${programs[@]}") \
    >"$tmp/report" 2>"$tmp/stderr" || fail "score.sh failed: $(cat "$tmp/stderr")"

# The table: one row per program after the two header lines.
for p in 0 1; do
    name="$(basename "${programs[$p]}")"
    row="$(awk -v name="$name" '$1 == name { print; exit }' "$tmp/report")"
    read -r -a cells <<<"$row"
    average="$(cat "$tmp/direct.$p/average")"
    total="$(awk '{ t += $3 } END { print t }' "$tmp/direct.$p/tries")"
    worst="$(awk '$3 != 51 && $3 > w { w = $3 } END { print w + 0 }' "$tmp/direct.$p/tries")"
    lost="$(grep -c ' 51$' "$tmp/direct.$p/tries")"
    expected="$name $average $total $(cat "$tmp/direct.$p/found") $worst"
    ((lost > 0)) && expected+=" ($lost lost)"
    [[ "${cells[*]:0:${#cells[@]}-1}" == "$expected" ]] ||
        fail "table row of $name is '$row', expected '$expected <time>'"
    [[ "${cells[-1]}" =~ ^[0-9]+\.[0-9]+$ ]] || fail "time of $name is '${cells[-1]}'"
done

# The histogram: each program's block, "tries bar count" rows and a "lost" row.
for p in 0 1; do
    name="$(basename "${programs[$p]}")"
    shown="$(awk -v name="$name" '
        /^Tries per word:/ { on = 1; next }
        on && $0 == name { inside = 1; next }
        inside && /^ / { print $1, $NF; next }
        inside { exit }
    ' "$tmp/report")"
    expected="$(awk '
        $3 == 51 { lost++; next }
        { count[$3]++; if ($3 > w) w = $3 }
        END { for (t = 1; t <= w; t++) print t, count[t] + 0; if (lost) print "lost", lost }
    ' "$tmp/direct.$p/tries")"
    [[ "$shown" == "$expected" ]] || fail "histogram of $name: got '$shown', expected '$expected'"
done

# The hardest words: the most tries first, ties in dictionary order, side by side.
shown="$(awk '/^Hardest words:/ { on = 1; getline; next } on && NF == 0 { exit } on { print }' "$tmp/report")"
expected="$(for p in 0 1; do
    sort -k3,3nr -k1,1n "$tmp/direct.$p/tries" | awk '{ print $2, ($3 == 51 ? "lost" : $3) }' >"$tmp/top.$p"
done
paste -d' ' "$tmp/top.0" "$tmp/top.1" | awk '{ print NR, $0 }')"
[[ "$(tr -s ' ' <<<"$shown" | sed 's/^ //')" == "$expected" ]] ||
    fail "hardest words: got
$shown
expected
$expected"

# The CSV: every value, rows in test order (the repeated word twice).
expected="$({
    echo "word,$(basename "${programs[0]}"),$(basename "${programs[1]}")"
    paste -d' ' "$tmp/direct.0/tries" "$tmp/direct.1/tries" | awk '{ print $2 "," $3 "," $6 }'
})"
[[ "$(cat "$tmp/score.csv")" == "$expected" ]] || fail "CSV: got
$(cat "$tmp/score.csv")
expected
$expected"
[[ "$(grep -c '^cigar,' "$tmp/score.csv")" == 2 ]] || fail "the repeated word does not have two rows"

# A protocol strategy by --pipe, its command a relative path with a space (split as the
# shell splits it, run from the temporary folder all the same), named by its handshake;
# with no --csv the CSV goes into the build folder, not the current one.
mkdir -p "$tmp/here/my strategies"
ln -s "$fixture" "$tmp/here/my strategies/fixture"
(cd "$tmp/here" && GLIMRA_BUILD_DIR="$tmp/build" "$score" --dictionary ../dictionary.txt --pipe "'./my strategies/fixture'") \
    >"$tmp/pipe.report" 2>"$tmp/pipe.stderr" || fail "score.sh --pipe failed: $(cat "$tmp/pipe.stderr")"
expected="$(echo "word,fixture good"; awk '{ print $2 "," $3 }' "$tmp/direct.2/tries")"
[[ "$(cat "$tmp/build/score.csv" 2>/dev/null)" == "$expected" ]] ||
    fail "--pipe: the CSV in the build folder is '$(cat "$tmp/build/score.csv" 2>/dev/null)', expected '$expected'"
[[ ! -e "$tmp/here/score.csv" ]] || fail "score.csv written into the current folder"
grep -qxF "Tries of every word: $tmp/build/score.csv" "$tmp/pipe.report" || fail "the report does not say where the CSV is"

# Two runs of one script, with options and without, and the same program twice: each
# named by its handshake and its options, a name met again numbered; the page shows the
# hash of the script the command runs.
if command -v python3 >/dev/null; then
    (cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/named.csv" --html "$tmp/named.html" \
        --pipe "--option pick=last python3 '$extras'" --pipe "python3 '$extras'" --pipe "'$fixture'" --pipe "'$fixture'") \
        >"$tmp/named.report" 2>"$tmp/named.stderr" || fail "score.sh with named pipes failed: $(cat "$tmp/named.stderr")"
    [[ "$(head -n 1 "$tmp/named.csv")" == "word,extras (pick=last),extras,fixture good,fixture good #2" ]] ||
        fail "pipe names: the CSV's header is '$(head -n 1 "$tmp/named.csv")'"
    grep -qF "$(sha256sum <"$extras" | cut -d' ' -f1)" "$tmp/named.html" || fail "the page does not show the script's hash"
    grep -qF "$(sha256sum <"$pipe" | cut -d' ' -f1)" "$tmp/named.html" && fail "the page shows glimra-pipe's hash"
fi

# Strategies that find their package by a relative PYTHONPATH or NODE_PATH, as from the
# tree's root (PYTHONPATH=python): the entries hold from the temporary folder they run in.
root="$(cd "$(dirname "$score")/.." && pwd)"
if command -v python3 >/dev/null; then
    ln -s "$root/python" "$tmp/pylib"
    ln -s "$root/js" "$tmp/jslib"
    cat >"$tmp/imports.py" <<'PY'
import glimra


def strategy(candidates, last, grey, green, yellow, tries, silent):
    if (grey, green, yellow) != glimra.NO_CLUES:
        candidates = [w for w in candidates if glimra.clues(last, w) == (grey, green, yellow)]
    return candidates[0], candidates


glimra.serve(strategy, "imports")
PY
    cat >"$tmp/imports.js" <<'JS'
'use strict';
const glimra = require('glimra');
glimra.serve((candidates, last, grey, green, yellow) => {
  const told = [grey, green, yellow];
  if (told.join() !== glimra.NO_CLUES.join()) candidates = candidates.filter((w) => glimra.clues(last, w).join() === told.join());
  return [candidates[0], candidates];
}, 'imports (JavaScript)');
JS
    searched=(--pipe "python3 imports.py")
    header="word,imports"
    if command -v node >/dev/null; then
        searched+=(--pipe "node imports.js")
        header+=",imports (JavaScript)"
    fi
    (cd "$tmp" && PYTHONPATH=pylib NODE_PATH=jslib "$score" --dictionary dictionary.txt --csv "$tmp/searched.csv" \
        "${searched[@]}") >/dev/null 2>"$tmp/searched.stderr" ||
        fail "score.sh with a relative PYTHONPATH and NODE_PATH failed: $(cat "$tmp/searched.stderr")"
    [[ "$(head -n 1 "$tmp/searched.csv" 2>/dev/null)" == "$header" ]] ||
        fail "relative search paths: the CSV's header is '$(head -n 1 "$tmp/searched.csv" 2>/dev/null)', not '$header'"
fi

# A strategy that writes on its standard error during the batch's silent calls and fails:
# glimra-pipe's line says how to keep what it wrote, and with --stderr DIR (made if need be)
# it is kept in a file of DIR that the failure's line names.
ln -s "$fixture" "$tmp/shouting-fixture"
(cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/shout.csv" --pipe "'$tmp/shouting-fixture' shout") \
    >/dev/null 2>"$tmp/shout.stderr"
grep -q "word 2 (secret [a-z]*), try 2: it exited with status 3 (its standard error in silent calls was not shown: rerun scripts/score.sh with --stderr DIR to keep it)$" \
    "$tmp/shout.stderr" || fail "no way to keep the hidden standard error in: $(cat "$tmp/shout.stderr")"
(cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/shout.csv" --stderr errors/kept \
    --pipe "'$tmp/shouting-fixture' shout" "${programs[0]}") >/dev/null 2>"$tmp/shout.stderr"
got=$?
[[ "$got" == 1 ]] || fail "--stderr with a failing strategy: exit status $got, expected 1"
grep -qxF "scripts/score.sh: fixture shout failed with exit status 1; its strategy's standard error is in $tmp/errors/kept/fixture_shout.stderr" \
    "$tmp/shout.stderr" || fail "--stderr: no failure line naming the file in: $(cat "$tmp/shout.stderr")"
[[ "$(cat "$tmp/errors/kept/fixture_shout.stderr" 2>/dev/null)" == "fixture: cannot go on" ]] ||
    fail "--stderr: the kept standard error is '$(cat "$tmp/errors/kept/fixture_shout.stderr" 2>/dev/null)'"
[[ ! -e "$tmp/errors/kept/$(basename "${programs[0]}").stderr" ]] || fail "--stderr: a file for a program with no protocol strategy"
# The same for a program made by glimra_pipe_strategy, whose own hint names the variable
# it reads: score.sh names its option there too.
(cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/failing.csv" "$failing") >/dev/null 2>"$tmp/failing.stderr"
grep -q "word 2 (secret [a-z]*), try 1: it exited with status 1 (its standard error in silent calls was not shown: rerun scripts/score.sh with --stderr DIR to keep it)$" \
    "$tmp/failing.stderr" || fail "a glimra_pipe_strategy program: no score.sh way to keep its standard error in: $(cat "$tmp/failing.stderr")"
(cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/failing.csv" --stderr errors/kept "$failing") \
    >/dev/null 2>"$tmp/failing.stderr"
kept="$tmp/errors/kept/$(basename "$failing").stderr"
[[ "$(cat "$kept" 2>/dev/null)" == $'failing: reading my table\nfailing: the table is missing' ]] ||
    fail "--stderr with a glimra_pipe_strategy program: the kept standard error is '$(cat "$kept" 2>/dev/null)'"

# The progress line: on a terminal standard error, never on standard output.
if command -v script >/dev/null; then
    (cd "$tmp" && script -qec "'$score' --dictionary dictionary.txt --csv '$tmp/tty.csv' '${programs[0]}' >'$tmp/tty.out'" \
        "$tmp/typescript" >/dev/null) || fail "score.sh failed with a terminal"
    grep -q "$words/$words words" "$tmp/typescript" || fail "no progress line on a terminal"
    ! grep -q $'\r\|words/s' "$tmp/tty.out" || fail "progress written to standard output"
fi
# Not a terminal: whole lines, at least the one when a program is done, and no line
# rewritten in place.
for p in 0 1; do
    grep -qx "$(basename "${programs[$p]}"): $words/$words words in [0-9]*\.[0-9] s" "$tmp/stderr" ||
        fail "no closing progress line of $(basename "${programs[$p]}") when standard error is not a terminal: $(cat "$tmp/stderr")"
done
grep -q $'\r' "$tmp/stderr" && fail "a progress line rewritten in place when standard error is not a terminal"

# Failures: exit status and a message on standard error. "nowords" is a real program
# run on an empty dictionary, whose report counts 0 of 0.
printf '#!/bin/sh\nkill -SEGV $$\n' >"$tmp/crash"
printf '#!/bin/sh\n"%s" | head -n 12\n' "${programs[0]}" >"$tmp/cut"
mkdir "$tmp/empty"
: >"$tmp/empty/dictionary.txt"
printf '#!/bin/sh\ncd "%s" && exec "%s"\n' "$tmp/empty" "${programs[0]}" >"$tmp/nowords"
chmod +x "$tmp/crash" "$tmp/cut" "$tmp/nowords"
while IFS='|' read -r want message args; do
    read -r -a argv <<<"$args"
    (cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/bad.csv" "${argv[@]}") >/dev/null 2>"$tmp/err"
    got=$?
    [[ "$got" == "$want" ]] || fail "score.sh $args: exit status $got, expected $want"
    grep -q -- "$message" "$tmp/err" || fail "score.sh $args: no '$message' in: $(cat "$tmp/err")"
done <<CASES
2|unknown option '--bogus'|--bogus ${programs[0]}
2|--top needs a whole number|--top -1 ${programs[0]}
2|no folder for the page '$tmp/none/page.html'|--html $tmp/none/page.html ${programs[0]}
2|option '--html' needs a value|${programs[0]} --html
2|no such program: '$tmp/none'|$tmp/none
1|crash failed: killed by signal 11|$tmp/crash
1|cut: incomplete batch report|$tmp/cut
1|nowords tested no words|$tmp/nowords
1|the dictionary '$tmp/empty/dictionary.txt' holds no five-letter word|--dictionary $tmp/empty/dictionary.txt ${programs[0]}
2|--timeout needs a number of seconds above 0, not '0'|--timeout 0 ${programs[0]}
2|--timeout needs a number of seconds above 0, not '1s'|--timeout 1s ${programs[0]}
2|--batch-timeout needs a number of seconds above 0, not '0'|--batch-timeout 0 ${programs[0]}
2|no folder for the CSV '$tmp/none/x.csv'|--csv $tmp/none/x.csv ${programs[0]}
2|--pipe needs a command, with its quotes matched, not ''x'|--pipe 'x
2|cannot make or write the folder for the standard error '$tmp/crash/x'|--stderr $tmp/crash/x ${programs[0]}
CASES

# Names the table, the page and the CSV cannot show (a tab, a line end) are bad usage,
# before any program runs.
ln -s "${programs[0]}" "$tmp/tab"$'\t'"bed"
bad_name() {
    (cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/bad.csv" "$@") >/dev/null 2>"$tmp/err"
    local got=$?
    [[ "$got" == 2 ]] || fail "score.sh $*: exit status $got, expected 2"
    grep -q "name holds a tab, a line end or another control character" "$tmp/err" ||
        fail "score.sh $*: $(cat "$tmp/err")"
}
bad_name "$tmp/tab"$'\t'"bed"
printf '#!/bin/sh\nread a; read b\nprintf "glimra 1\\nname tab\\tbed\\nend\\n"\ncat >/dev/null\n' >"$tmp/tabbed"
chmod +x "$tmp/tabbed"
bad_name --pipe "'$tmp/tabbed'"

# A strategy that hangs (the fixture, under a name of this test's own, hangs at its third
# call): with --timeout, a reply's limit, glimra-pipe stops it and the program fails;
# with --batch-timeout, the batch's limit, the program is stopped with its strategy and
# named in one line. The other program's figures are still shown, and the exit status
# says a program failed.
ln -s "$fixture" "$tmp/hanging-fixture"
for limit in --timeout --batch-timeout; do
    (cd "$tmp" && "$score" --dictionary dictionary.txt --csv "$tmp/hang.csv" "$limit" 1 \
        --pipe "'$tmp/hanging-fixture' hang" "${programs[0]}") >"$tmp/hang.report" 2>"$tmp/hang.stderr"
    got=$?
    [[ "$got" == 1 ]] || fail "score.sh $limit with a hanging program: exit status $got, expected 1"
    if [[ "$limit" == --timeout ]]; then
        grep -q "word 2 (secret [a-z]*), try 2: no answer within 1 s" "$tmp/hang.stderr" &&
            grep -qx "scripts/score.sh: fixture hang failed with exit status 1" "$tmp/hang.stderr" ||
            fail "--timeout: no fault of the reply in: $(cat "$tmp/hang.stderr")"
    else
        grep -qx "scripts/score.sh: fixture hang stopped: it had not finished within the time limit of 1 s (--batch-timeout)" \
            "$tmp/hang.stderr" || fail "no line naming the stopped program in: $(cat "$tmp/hang.stderr")"
    fi
    grep -q "^$(basename "${programs[0]}") " "$tmp/hang.report" || fail "$limit: the other program's figures are not shown"
    grep -q '^fixture hang ' "$tmp/hang.report" && fail "$limit: the stopped program has a row in the table"
    # The stopped group is reaped a moment later.
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        left="$(pgrep -f "$tmp/hanging-fixture" || true)"
        [[ -n "$left" ]] || break
        sleep 0.2
    done
    if [[ -n "$left" ]]; then
        fail "$limit: the hanging strategy still runs"
        read -r -a pids <<<"$(tr '\n' ' ' <<<"$left")"
        kill "${pids[@]}"
    fi
done
"$score" --help | grep -q '^Usage: scripts/score.sh' || fail "--help prints no usage"
[[ "$("$score" --version)" == "score.sh (glimra) $version" ]] || fail "--version: '$("$score" --version)'"

((failures == 0)) && echo "scoreboard agrees with the batch reports"
exit $((failures > 0))
