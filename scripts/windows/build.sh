#!/usr/bin/env bash
# Cross-builds the editor, the command line, the demo generator and every test program for 64-bit Windows
# into ./build-windows, against the Qt that scripts/windows/build-qt.sh makes (built first when missing).
# Warnings are errors here as on Linux.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/env.sh
scripts/windows/build-qt.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
"$qt_prefix/bin/qt-cmake" -S . -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$win_toolchain" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/windows/wine-run.sh" -DDOMURIN_BUILD_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$win_build"
