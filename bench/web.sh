#!/usr/bin/env bash
# The assistant's page timed in headless Chromium, on the shipped dictionary: from the
# navigation to the first recommendation shown (fresh profiles, then reloads), each later
# answer while games are played by clicks in normal and hard mode, and the site's size, raw
# and gzip -9, file by file. Prints the figures beside their goals; fails only when
# something could not run. The driver is bench/web_bench.py.
#
#   GLIMRA_SITE_DIR   an already built site to time as it is (else scripts/web.sh build
#                     writes one into build-web/site; GLIMRA_WASM_DIR is passed on to it)
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: bench/web.sh [--games N] [--runs N] [--languages CODES] [--help]
  --games N          games played in each mode, secrets drawn with a fixed seed (default 20)
  --runs N           loads timed of each kind, cold and warm (default 5)
  --languages CODES  languages (es,uk,...) whose own lists play --games games each too
  --pause S          seconds waited before marking each row, as a player reads (default 0)
  --help             this text
Needs node, chromium, chromium-driver and /usr/bin/python3 with python3-selenium.
USAGE
}

script=web.sh
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
root="$(cd "$(dirname "$0")/.." && pwd)"

games=20
runs=5
languages=""
pause=0
while (($#)); do
    case "$1" in
        --help) usage; exit 0 ;;
        --games | --runs)
            (($# >= 2)) || bad_usage "$1 needs a value"
            whole_number "$2" && (($2 > 0)) || bad_usage "$1 needs a number above 0, not $2"
            if [[ "$1" == --games ]]; then games="$2"; else runs="$2"; fi
            shift 2 ;;
        --languages | --pause)
            (($# >= 2)) || bad_usage "$1 needs a value"
            if [[ "$1" == --pause ]]; then pause="$2"; else languages="$2"; fi
            shift 2 ;;
        *) bad_usage "unknown argument $1" ;;
    esac
done

python=/usr/bin/python3
for tool in node gzip "$python"; do
    command -v "$tool" >/dev/null || { echo "$script: $tool not found" >&2; exit 1; }
done
"$python" -c 'import selenium' 2>/dev/null ||
    { echo "$script: $python has no selenium (Debian package python3-selenium)" >&2; exit 1; }

if [[ -n "${GLIMRA_SITE_DIR:-}" && -f "$GLIMRA_SITE_DIR/index.html" ]]; then
    site="$GLIMRA_SITE_DIR"
else
    "$root/scripts/web.sh" build >&2
    site="${GLIMRA_SITE_DIR:-$root/build-web/site}"
fi
exec "$python" "$root/bench/web_bench.py" "$site" --games "$games" --runs "$runs" --languages "$languages" --pause "$pause"
