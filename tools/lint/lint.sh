#!/usr/bin/env bash
# ESLint over the page's JavaScript (web/*.js) and the project's Node scripts
# (scripts/*.mjs, tests/wasm/*.mjs, tests/web/*.mjs), with eslint.config.mjs beside this
# file; any finding fails. ESLint is the version package-lock.json pins, installed beside
# it by `npm ci --prefix tools/lint`.
set -euo pipefail

usage() {
    cat <<'USAGE'
Usage: tools/lint/lint.sh [--check-tools | --help]
  (none)         lint; exit status 1 on any finding, 77 when ESLint is not installed
                 (unless GLIMRA_REQUIRE_LINT=1, as in CI, which makes that a failure)
  --check-tools  say whether the pinned ESLint is installed; exit status 1 if not
  --help         this text
USAGE
}

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$(dirname "$here")")"
eslint="$here/node_modules/.bin/eslint"

# '' when the pinned version is installed, else what is missing.
missing() {
    if ! command -v node >/dev/null; then
        echo "node (Debian package nodejs)"
        return
    fi
    if [[ ! -x "$eslint" ]]; then
        echo "ESLint (npm ci --prefix tools/lint)"
        return
    fi
    # An install older or newer than the lock file would lint by other rules.
    local pinned installed
    pinned="$(node -p "require('$here/package.json').devDependencies.eslint")"
    installed="$(node -p "require('$here/node_modules/eslint/package.json').version")"
    [[ "$pinned" == "$installed" ]] || echo "ESLint $pinned, not $installed (npm ci --prefix tools/lint)"
}

case "${1:-}" in
    --help) usage; exit 0 ;;
    --check-tools)
        [[ $# -eq 1 ]] || { usage >&2; exit 2; }
        what="$(missing)"
        if [[ -n "$what" ]]; then
            echo "lint.sh: missing: $what" >&2
            exit 1
        fi
        echo "lint.sh: ESLint $("$eslint" --version | tr -d v) is installed"
        exit 0 ;;
    "") ;;
    *) echo "lint.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
esac

what="$(missing)"
if [[ -n "$what" ]]; then
    echo "lint.sh: missing: $what" >&2
    [[ "${GLIMRA_REQUIRE_LINT:-}" == 1 ]] && exit 1
    echo "lint.sh: skipped" >&2
    exit 77
fi
cd "$root"
exec "$eslint" --config tools/lint/eslint.config.mjs --max-warnings 0 \
    'web/*.js' 'scripts/*.mjs' 'tests/wasm/*.mjs' 'tests/web/*.mjs'
