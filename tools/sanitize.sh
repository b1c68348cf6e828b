#!/usr/bin/env bash
# Builds the 64-bit unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan) and runs them. KORVEX_WERROR=ON in
# the environment makes compiler warnings errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
werror=-DKORVEX_WERROR=${KORVEX_WERROR:-OFF}

cmake -S "$root" -B "$root/build/asan" -DCMAKE_BUILD_TYPE=Release -DKORVEX_SANITIZE=ON "$werror" \
      >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== 64-bit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" -LE end_to_end
