#!/usr/bin/env bash
# Builds the program if needed (optimised) and runs it from the repository root, where
# it finds the shipped dictionary.txt. Usage: scripts/run.sh [PROGRAM], default glimra.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-glimra}"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target "$program" >/dev/null
cd "$root"
exec "$root/build/$program"
