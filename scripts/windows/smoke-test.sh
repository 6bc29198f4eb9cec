#!/usr/bin/env bash
# Smoke test of the Windows zip: unpacks it into a fresh temporary folder with a fresh wine prefix of its own
# (no WINEPATH: the programs must find every DLL and plugin in the zip), makes a demo game folder with the
# zip's own generator, checks that the command line lists the nine save slots with their Korean names, then
# starts the editor with the real windows platform under Xvfb on that folder (remembered in C:\_Tol_.tmx of
# the fresh prefix) and checks that its main window is shown. Everything temporary is removed at the end.
# Prints one line per step and "smoke test passed"; on a failure it says what went wrong and exits 1.
# Usage: scripts/windows/smoke-test.sh ZIP
set -euo pipefail
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $0 ZIP" >&2; exit 2; }
zip_file=$(realpath "$1")
cd "$(dirname "$0")/../.."
source scripts/windows/env.sh
win_install_missing >&2

work=$(mktemp -d)
export WINEPREFIX="$work/prefix"
unset WINEPATH
for name in $(compgen -e); do
  if [[ "$name" == WINEQT_* ]]; then unset "$name"; fi
done
xvfb_pid=""
cleanup() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "smoke test FAILED: $*" >&2
  exit 1
}
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

# The zip holds one folder; the programs run from there, with nothing of the build on any search path.
mkdir "$work/unpacked"
unzip -q "$zip_file" -d "$work/unpacked"
app=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d | head -n1)
for f in domurin8-editor.exe domurin8.exe domurin8-demo-folder.exe qt.conf plugins/platforms/qwindows.dll; do
  [ -f "$app/$f" ] || fail "the zip has no $f"
done

# The virtual display comes first: wine's desktop process, started with the prefix, takes the display it
# finds then, and every later program draws through it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(cat "$work/display")"

# A persistent server and the prefix made once; neither may keep this script's output pipe open.
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || fail "wineserver could not start for the fresh prefix"
wineboot -i </dev/null >/dev/null 2>&1 || fail "wineboot could not make a fresh prefix"
echo "fresh wine prefix ready"

game="$work/game"
(cd "$app" && wine ./domurin8-demo-folder.exe "$(windows_path "$game")" </dev/null >"$work/demo.log" 2>&1) ||
  fail "domurin8-demo-folder.exe did not write the demo folder: $(tail -3 "$work/demo.log")"
[ -f "$game/Tol8.exe" ] || fail "the demo folder has no Tol8.exe"

# (a) The command line: nine slots, each with its number, the demo's officers by name, the empty ones empty.
# Windows programs end their lines with CR LF.
(cd "$app" && wine ./domurin8.exe --game "$(windows_path "$game")" slots </dev/null >"$work/slots.txt" 2>"$work/slots.err") ||
  fail "domurin8.exe slots failed: $(cat "$work/slots.err")"
tr -d '\r' <"$work/slots.txt" >"$work/slots.lf"
[ "$(sed 1d "$work/slots.lf" | wc -l)" -eq 9 ] || fail "domurin8.exe slots did not list nine slots:
$(cat "$work/slots.lf")"
expected=("1 190 1 유비 현덕" "2 194 5 조조 맹덕" "3 200 9 손권 중모" "5 208 7 동식 현휴" "8 220 12 비무방")
for row in "${expected[@]}"; do
  pattern="^$(echo "$row" | sed 's/ /  */g')  "
  grep -q "$pattern" "$work/slots.lf" || fail "slot line '$row' missing from domurin8.exe slots:
$(cat "$work/slots.lf")"
done
for n in 4 6 7 9; do
  grep -q "^$n  *없음\$" "$work/slots.lf" || fail "slot $n should be empty (없음) in:
$(cat "$work/slots.lf")"
done
# With a Linux build at hand the two programs must print the same table.
if [ -x build/cli/domurin8 ]; then
  build/cli/domurin8 --game "$game" slots >"$work/slots.linux" 2>&1 || fail "build/cli/domurin8 slots failed"
  diff -u "$work/slots.linux" "$work/slots.lf" >&2 || fail "domurin8.exe slots differs from the Linux build's"
  echo "command line: nine slots with their Korean names, the same as the Linux build's"
else
  echo "command line: nine slots with their Korean names"
fi

# (b) The editor with the real windows platform: the folder remembered as the game's own settings file has
# it (one line, CR LF), and the main window (902 x 586, "도뮤린8 에디터") must be shown on the display.
printf '%s\r\n' "$(windows_path "$game")" >"$WINEPREFIX/drive_c/_Tol_.tmx"
# Wine's loader errors go to the log, so a missing DLL is named when the editor cannot start.
(cd "$app" && WINEDEBUG=err+module exec wine ./domurin8-editor.exe </dev/null >"$work/editor.log" 2>&1) &
editor_pid=$!
title="도뮤린8 에디터"
window=""
for _ in $(seq 150); do  # 30 seconds at most; it takes about one
  window=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | grep -F "902x586" | awk '{ print $1 }' | head -n1 || true)
  [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q "Map State: IsViewable" && break
  window=""
  if ! kill -0 "$editor_pid" 2>/dev/null; then
    status=0
    wait "$editor_pid" || status=$?
    fail "domurin8-editor.exe ended (exit status $status) before its main window was shown:
$(grep ':err:' "$work/editor.log" || cat "$work/editor.log")"
  fi
  sleep 0.2
done
[ -n "$window" ] || fail "no main window titled '$title' appeared within 30 s; windows on the display:
$(xwininfo -root -tree | grep -v 'has no name')
editor output: $(cat "$work/editor.log")"
echo "editor: main window '$title' shown"
wineserver -k </dev/null >/dev/null 2>&1 || true
wait "$editor_pid" 2>/dev/null || true
echo "smoke test passed"
