#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer (build/tsan) and runs those labelled
# "threads": the thread, lock and timed-run tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=Release -DKORVEX_TSAN=ON >/dev/null
cmake --build "$root/build/tsan" -j "$jobs"
export TSAN_OPTIONS=halt_on_error=1
echo "== thread tests under ThreadSanitizer"
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" -L threads
