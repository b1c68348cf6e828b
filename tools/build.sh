#!/usr/bin/env bash
# Configures and builds the 64-bit (build/64) and 32-bit (build/32) builds.
# KORVEX_WERROR=ON in the environment makes compiler warnings errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
werror=-DKORVEX_WERROR=${KORVEX_WERROR:-OFF}

cmake -S "$root" -B "$root/build/64" -DCMAKE_BUILD_TYPE=Release "$werror" >/dev/null
cmake --build "$root/build/64" -j "$jobs"

cmake -S "$root" -B "$root/build/32" -DCMAKE_BUILD_TYPE=Release "$werror" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386-linux-gnu.cmake" >/dev/null
cmake --build "$root/build/32" -j "$jobs"
