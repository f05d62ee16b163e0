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
ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$(nproc)" "$@"
