#!/usr/bin/env bash
# Builds both builds and runs every test suite: the 64-bit one in full, the
# 32-bit one without the end-to-end runs (it may run under emulation).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/tools/build.sh"

echo "== 64-bit tests"
ctest --test-dir "$root/build/64" --output-on-failure -j "$jobs"
echo "== 32-bit tests"
ctest --test-dir "$root/build/32" --output-on-failure -j "$jobs" -LE end_to_end
