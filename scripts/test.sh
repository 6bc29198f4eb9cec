#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (widget tests on the offscreen platform). Before the
# build it checks the house rules that a compiler does not: dependencies run one way (nothing outside app/,
# tests/ and bench/ includes app/), and every source file is as clang-format writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
upward=$(grep -l '#include "app/' $sources | grep -vE '^(\./)?(app|tests|bench)/' || true)
if [ -n "$upward" ]; then
  echo "These files include app/, which only app/, tests/ and bench/ may do:" >&2
  echo "$upward" >&2
  exit 1
fi
if ! report=$(clang-format --dry-run -Werror $sources 2>&1); then
  echo "clang-format would change these files (run clang-format -i on them):" >&2
  echo "$report" | grep -oE '^[^:]+\.(cpp|h)' | sort -u >&2
  exit 1
fi

scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
