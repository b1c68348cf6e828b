#!/usr/bin/env bash
# Builds the result document reader's fuzz target with clang and libFuzzer
# (build/fuzz) and runs it for a bounded time on a scratch copy of the seed
# corpus. Exits non-zero on any crash, leak, timeout or sanitizer report.
# KORVEX_WERROR=ON in the environment makes compiler warnings errors.
# Usage: tools/fuzz.sh [seconds]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build/fuzz
jobs=$(nproc)
werror=-DKORVEX_WERROR=${KORVEX_WERROR:-OFF}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DKORVEX_FUZZ=ON -DKORVEX_TESTS=ON "$werror" >/dev/null
cmake --build "$build" -j "$jobs" --target korvex_fuzz_parse_document

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root"/tests/fuzz/corpus/* "$scratch"/
mkdir -p "$build/artifacts"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== fuzzing the document reader for ${seconds} s"
"$build/tests/fuzz/korvex_fuzz_parse_document" "$scratch" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=65536 \
    -dict="$root/tests/fuzz/document.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1
