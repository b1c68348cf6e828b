#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted by the committed
# .clang-format; lists the files that are not.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
echo "== format check"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
