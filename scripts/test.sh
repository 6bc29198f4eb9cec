#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (widget tests on the offscreen platform). Before the
# build it checks the house rules that a compiler does not: each layer includes only what it may use
# (scripts/check-layers.sh), and every source file is as clang-format writes it. The build treats every
# warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

sources=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
scripts/check-layers.sh
if ! report=$(clang-format --dry-run -Werror $sources 2>&1); then
  echo "clang-format would change these files (run clang-format -i on them):" >&2
  echo "$report" | grep -oE '^[^:]+\.(cpp|h)' | sort -u >&2
  exit 1
fi

scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

scripts/configure-sanitized.sh
cmake --build build-asan
(
  source scripts/sanitizers/env.sh
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
)
scripts/fuzz.sh --smoke 5

# The same tests on Windows: a MinGW-w64 cross build run under wine, and the zip a player unpacks.
scripts/windows/test.sh
