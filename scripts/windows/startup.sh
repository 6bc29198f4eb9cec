#!/usr/bin/env bash
# Start-up under wine, offscreen: the editor (a copy with a hook that ends it once its main window is shown)
# on a demo game folder against a bare main window showing one Korean label (the same hook), whole process
# from the shell, run in turn. Both run from the unpacked zip (its DLLs, plugins, qt.conf and translations),
# in a fresh wine prefix of their own whose server is kept running, so no run pays for starting wine itself.
# Prints the median wall time of each and the median of the run-by-run ratio.
# Usage: scripts/windows/startup.sh [RUNS] (default 11; builds and packs first)
set -euo pipefail
runs=${1:-11}
cd "$(dirname "$0")/../.."
source scripts/windows/env.sh
scripts/windows/package.sh >/dev/null  # its build output goes to standard error
version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip_file="$PWD/domurin8-editor-$version-windows-x64.zip"

work=$(mktemp -d)
export WINEPREFIX="$work/prefix"
unset WINEPATH DISPLAY
cleanup() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

unzip -q "$zip_file" -d "$work"
app="$work/domurin8-editor-$version-windows-x64"
cp "$win_build/domurin8-startup-probe.exe" "$win_build/domurin8-bare-window.exe" "$app/"
cp "$qt_prefix/plugins/platforms/qoffscreen.dll" "$app/plugins/platforms/"
x86_64-w64-mingw32-strip --strip-unneeded "$app"/domurin8-startup-probe.exe "$app"/domurin8-bare-window.exe \
  "$app/plugins/platforms/qoffscreen.dll"

mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
(cd "$app" && wine ./domurin8-demo-folder.exe "$(windows_path "$work/game")" </dev/null >/dev/null 2>&1)
printf '%s\r\n' "$(windows_path "$work/game")" >"$WINEPREFIX/drive_c/_Tol_.tmx"
# Wine hands WINEQT_X to Windows programs as QT_X; the offscreen platform finds fonts only in QT_QPA_FONTDIR.
# Qt's warnings (a missing font folder, say) reach standard error only when told to.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR="$(windows_path /usr/share/fonts/truetype/nanum)"
export WINEQT_FORCE_STDERR_LOGGING=1

# One run: appends the wall time in ms to $work/NAME.times and what the hook printed to $work/NAME.log.
run() {
  local name=$1 program=$2 t0 t1
  t0=$EPOCHREALTIME
  (cd "$app" && wine "./$program" </dev/null >/dev/null 2>>"$work/$name.log")
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>"$work/$name.times"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for i in $(seq 0 "$runs"); do  # run 0 warms the caches and is dropped
  run editor domurin8-startup-probe.exe
  run bare domurin8-bare-window.exe
  if [ "$i" -eq 0 ]; then rm -f "$work"/*.times; fi
done
[ "$(grep -c '^shown: 도뮤린8에디터' "$work/editor.log")" -eq $((runs + 1)) ] ||
  { echo "startup: the editor did not reach its main window every time: $(sort -u "$work/editor.log")" >&2; exit 1; }
[ "$(grep -c '^shown: bareWindow' "$work/bare.log")" -eq $((runs + 1)) ] ||
  { echo "startup: the bare window was not shown every time: $(sort -u "$work/bare.log")" >&2; exit 1; }
if grep -hv '^shown: ' "$work/editor.log" "$work/bare.log" | sort -u | grep .; then
  echo "startup: the lines above came from the programs; the figures may not be what they seem" >&2
fi
echo "start-up to the shown main window under wine, offscreen, $runs runs each (median wall time):"
echo "  editor on the demo folder: $(median <"$work/editor.times") ms"
echo "  bare window, one Korean label: $(median <"$work/bare.times") ms"
echo "  ratio editor/bare, run by run: $(paste -d' ' "$work/editor.times" "$work/bare.times" |
  awk '{ printf "%.2f\n", $1 / $2 }' | median)"
