#!/usr/bin/env bash
# Configures ./build-asan: the editor, its tests and the fuzz targets built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, every report fatal. Besides -fsanitize=undefined it
# enables implicit-integer-truncation (a value silently cut to fit a narrower integer, the fault a byte
# field of a game record invites); the other integer checks stay off: unsigned overflow is what hashes and
# checksums do on purpose, and sign changes flood from Qt's signed sizes. Qt's and the C++ library's own
# headers are not checked for truncation (scripts/sanitizers/ignorelist.txt). The code is also built with
# libFuzzer's coverage (fuzzer-no-link), so scripts/fuzz.sh and the test command share this one folder.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined,implicit-integer-truncation -fno-sanitize-recover=all"
flags+=" -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"
flags+=" -fsanitize-ignorelist=$PWD/scripts/sanitizers/ignorelist.txt"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DDOMURIN_BUILD_BENCH=OFF -DDOMURIN_BUILD_FUZZ=ON -DDOMURIN_TEST_TIMEOUT=1200 "${launcher[@]}" >/dev/null
