#!/usr/bin/env bash
# Builds everything with a configure preset (default: release) and runs every test.
# Extra arguments go to ctest, e.g. scripts/test.sh -R '^glimra-solver\.' or -L install;
# a filter that matches no test is an error. Where emcmake and node are found the build
# makes the WebAssembly module too and the tests of label wasm run with the others.
# With -R or -L only what the picked tests run is built (cmake/selectTestTargets.cmake):
# the whole build when one of them takes it all, when none is listed yet, or when a test
# program has not been built yet, whose tests are not known until it is.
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
With -R or -L only the programs the picked tests run are built (the whole build before the
first, or when a picked test takes it all, as the install test does).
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

# A run that picks its tests (-R, -L) builds only the targets they run: the tests of one
# program do not wait for the WebAssembly module and every other program to be made.
# Excluding (-E, -LE) alone still builds everything, as does a tree whose test programs
# are not all built: their tests are listed only once they are (ctest shows such a
# program as TARGET_NOT_BUILT).
targets=(all)
for arg in "$@"; do
    case "$arg" in
        -R | -L | --tests-regex | --label-regex) targets=() ;;
    esac
done
if ((${#targets[@]} == 0)); then
    picked="$(mktemp)"
    trap 'rm -f "$picked" "$picked.targets"' EXIT
    if ctest --test-dir "$build" -N -R '_NOT_BUILT$' | grep -q '_NOT_BUILT$'; then
        targets=(all)
    else
        ctest --test-dir "$build" --show-only=json-v1 "$@" >"$picked"
        cmake -DTESTS="$picked" -DMAP="$build/test-targets.txt" -DOUT="$picked.targets" \
            -P "$root/cmake/selectTestTargets.cmake"
        mapfile -t targets <"$picked.targets"
        # None listed: what the filter means is known only after the whole build.
        [[ "${targets[*]}" != none ]] || targets=(all)
        [[ "${targets[*]}" != "" ]] || targets=()
    fi
fi
if [[ "${targets[*]}" == all ]]; then
    cmake --build "$build" -j"$jobs"
elif ((${#targets[@]} > 0)); then
    cmake --build "$build" -j"$jobs" --target "${targets[@]}"
fi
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
# The lint skips itself without the pinned ESLint: said only when the tests run include it.
if ctest --test-dir "$build" -N "$@" 2>/dev/null | grep -q ': web\.Lint$' &&
    ! "$root/tools/lint/lint.sh" --check-tools >/dev/null 2>&1; then
    echo "scripts/test.sh: web.Lint skipped: the pinned ESLint is not installed (npm ci --prefix tools/lint)" >&2
fi
if ((${#skipped[@]} > 0)); then
    reasons="$(printf '%s; ' "${why[@]}")"
    echo "scripts/test.sh: browser tests skipped: ${skipped[*]} (${reasons%; })" >&2
    echo "scripts/test.sh: to run them, on Debian: sudo apt-get install chromium chromium-driver tidy python3-selenium emscripten nodejs" >&2
fi
exit "$status"
