#!/usr/bin/env bash
# Builds everything with a configure preset (default: release) and runs every test.
# Extra arguments go to ctest, e.g. scripts/test.sh -R '^glimra-solver\.' or -L install;
# a filter that matches no test is an error. Where emcmake and node are found the build
# makes the WebAssembly module too and the tests of label wasm run with the others.
#
#   GLIMRA_PRESET      configure preset: release, debug or asan (default release)
#   GLIMRA_BUILD_DIR   build folder (default: the preset's, build or build-<preset>)
#   GLIMRA_CMAKE_ARGS  further configure arguments, e.g. -DGLIMRA_WERROR=ON
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="${GLIMRA_PRESET:-release}"
if [[ "$preset" == release ]]; then
    default_build="$root/build"
else
    default_build="$root/build-$preset"
fi
build="${GLIMRA_BUILD_DIR:-$default_build}"
read -r -a cmake_args <<<"${GLIMRA_CMAKE_ARGS:-}"
cd "$root"
cmake --preset "$preset" -B "$build" "${cmake_args[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" "$@" || status=$?

# The browser test skips itself when Chromium, its driver or Selenium is missing; say so
# where it is seen.
python="/usr/bin/python3"
[[ -x "$python" ]] || python="python3"
if ! missing="$("$python" "$root/tests/browser/scoreboard_page_test.py" --check-tools 2>&1)"; then
    echo "scripts/test.sh: the browser test (scoreboard.PageInABrowser) was skipped: $missing" >&2
    echo "scripts/test.sh: on Debian: sudo apt-get install chromium chromium-driver tidy python3-selenium" >&2
fi
exit "$status"
