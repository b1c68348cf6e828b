#!/usr/bin/env bash
# Builds both builds and runs both test suites in full (the 32-bit one may
# run under emulation; it has no end-to-end runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/tools/build.sh"

echo "== 64-bit tests"
ctest --test-dir "$root/build/64" --output-on-failure -j "$jobs"
echo "== 32-bit tests"
ctest --test-dir "$root/build/32" --output-on-failure -j "$jobs"
