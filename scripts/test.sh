#!/usr/bin/env bash
# Builds everything with a configure preset (default: release) and runs every test.
# Extra arguments go to ctest, e.g. scripts/test.sh -R '^glimra-solver\.' or -L install;
# a filter that matches no test is an error. Where emcmake and node are found the build
# makes the WebAssembly module too and the tests of label wasm run with the others.
#
#   GLIMRA_PRESET      configure preset: release, debug or asan (default release)
#   GLIMRA_BUILD_DIR   build folder (default: the preset's, build or build-<preset>)
#   GLIMRA_CMAKE_ARGS  further configure arguments, e.g. -DGLIMRA_WERROR=ON
#   GLIMRA_JOBS        jobs of the build and of ctest at once (default: nproc)
set -euo pipefail
if [[ "${1:-}" == --help || "${1:-}" == -h ]]; then
    cat <<'USAGE'
Usage: scripts/test.sh [CTEST ARGS...]
Builds everything with a configure preset and runs every test; the arguments go to ctest
(e.g. -R '^glimra-solver\.' or -L install), and a filter that matches no test is an error.
  GLIMRA_PRESET      configure preset: release, debug or asan (default release)
  GLIMRA_BUILD_DIR   build folder (default: the preset's, build or build-<preset>)
  GLIMRA_CMAKE_ARGS  further configure arguments, e.g. -DGLIMRA_WERROR=ON
  GLIMRA_JOBS        jobs of the build and of ctest at once (default: nproc)
USAGE
    exit 0
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${GLIMRA_PRESET:-release}"
if [[ "$preset" == release ]]; then
    default_build="$root/build"
else
    default_build="$root/build-$preset"
fi
build="${GLIMRA_BUILD_DIR:-$default_build}"
jobs="${GLIMRA_JOBS:-$(nproc)}"
if [[ ! "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "scripts/test.sh: GLIMRA_JOBS needs a number of jobs above 0, not '$jobs'" >&2
    exit 2
fi
read -r -a cmake_args <<<"${GLIMRA_CMAKE_ARGS:-}"
cd "$root"
cmake --preset "$preset" -B "$build" "${cmake_args[@]}" >/dev/null
cmake --build "$build" -j"$jobs"
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" "$@" || status=$?

# The browser tests skip themselves when Chromium, its driver, tidy or Selenium is missing,
# and the assistant's page test is made only where emscripten and node are found (not in the
# sanitizer and clang-tidy builds); say which were left out, and what they need, where it is seen.
python="/usr/bin/python3"
[[ -x "$python" ]] || python="python3"
skipped=()
why=()
if ! missing="$("$python" "$root/tests/browser/scoreboard_page_test.py" --check-tools 2>&1)"; then
    skipped+=(scoreboard.PageInABrowser)
    why+=("$missing")
fi
listed="$(ctest --test-dir "$build" -N -R '^page\.AssistInABrowser$' 2>/dev/null || true)"
if [[ "$listed" != *"page.AssistInABrowser"* ]]; then
    if ! command -v emcmake >/dev/null || ! command -v node >/dev/null; then
        skipped+=(page.AssistInABrowser)
        why+=("emscripten and node for the page's module")
    fi
elif ((${#skipped[@]} > 0)); then
    skipped+=(page.AssistInABrowser)
fi
if ! "$root/tools/lint/lint.sh" --check-tools >/dev/null 2>&1; then
    echo "scripts/test.sh: web.Lint skipped: the pinned ESLint is not installed (npm ci --prefix tools/lint)" >&2
fi
if ((${#skipped[@]} > 0)); then
    reasons="$(printf '%s; ' "${why[@]}")"
    echo "scripts/test.sh: browser tests skipped: ${skipped[*]} (${reasons%; })" >&2
    echo "scripts/test.sh: to run them, on Debian: sudo apt-get install chromium chromium-driver tidy python3-selenium emscripten nodejs" >&2
fi
exit "$status"
