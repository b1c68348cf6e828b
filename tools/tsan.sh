#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer (build/tsan) and runs those labelled
# "threads": the cases that run several threads or slots at once.
# KORVEX_WERROR=ON in the environment makes compiler warnings errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
werror=-DKORVEX_WERROR=${KORVEX_WERROR:-OFF}

cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=Release -DKORVEX_TSAN=ON "$werror" >/dev/null
cmake --build "$root/build/tsan" -j "$jobs"
export TSAN_OPTIONS=halt_on_error=1
echo "== thread tests under ThreadSanitizer"
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" -L threads
