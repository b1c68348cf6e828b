#!/usr/bin/env bash
# Builds the thread and timed-run tests with ThreadSanitizer (build/tsan) and
# runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=Release -DKORVEX_TSAN=ON >/dev/null
cmake --build "$root/build/tsan" -j "$jobs" --target core_thread_test core_benchmark_test
export TSAN_OPTIONS=halt_on_error=1
echo "== thread tests under ThreadSanitizer"
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" -R '^(Atomic|Mutex|BenchmarkRun)\.'
