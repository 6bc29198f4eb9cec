#!/usr/bin/env bash
# The Windows half of the test command: installs MinGW-w64 and wine when missing, builds the Qt for Windows
# once per machine (cached), cross-builds every program and test, runs every test under wine, then makes
# the zip a player unpacks and starts its programs in a fresh wine prefix. Where MinGW-w64 or wine cannot be
# installed, says so and stops without failing the Linux half.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/env.sh

if ! win_install_missing || ! command -v wine >/dev/null || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "SKIPPED: the Windows build and its tests (MinGW-w64 or wine could not be installed on this machine)" >&2
  exit 0
fi

started=$SECONDS
scripts/windows/build.sh
echo "Windows build ready after $((SECONDS - started)) s"

# wineserver and wineboot stay behind as daemons: with a test runner's pipes inherited they would keep the
# runner waiting until its time-out, so they start here, once, with their output elsewhere.
mkdir -p "$WINEPREFIX"
(wineserver -p || true; wineboot) </dev/null >/dev/null 2>&1
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT

ctest --test-dir "$win_build" --output-on-failure -j "$(nproc)" --timeout 600
echo "Windows tests done after $((SECONDS - started)) s"

# The zip a player unpacks, started in a wine prefix of its own with no search path.
packed=$(scripts/windows/package.sh --no-build)
zip_file=${packed%%$'\n'*}
scripts/windows/smoke-test.sh "$zip_file"
echo "Windows leg done after $((SECONDS - started)) s"
