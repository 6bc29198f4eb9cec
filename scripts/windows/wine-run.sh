#!/usr/bin/env bash
# Runs one Windows program of the cross build under wine (ctest's emulator for build-windows). Wine hides
# every QT_* variable from Windows programs and hands WINEQT_X on as QT_X, so the test environment is passed
# on that way; Qt's DLLs and the MinGW runtime are found through WINEPATH; QtTest writes to a pipe only with
# QT_FORCE_STDERR_LOGGING; the offscreen platform reads its fonts from QT_QPA_FONTDIR alone.
set -euo pipefail
source "$(dirname "$0")/env.sh"
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }
dirs=("$qt_prefix/bin")
for dll in $(win_runtime_dlls); do dirs+=("$(dirname "$dll")"); done
winepath=""
for d in "${dirs[@]}"; do winepath+="$(windows_path "$d");"; done
export WINEPATH="$winepath${WINEPATH:-}"
export QT_FORCE_STDERR_LOGGING=1
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-$(windows_path /usr/share/fonts/truetype/nanum)}"
while IFS='=' read -r name _; do
  [[ "$name" == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
exec wine "$@"
