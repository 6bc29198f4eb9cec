#!/usr/bin/env bash
# Renders the editor on the demo game folder to PNG files, headless: scripts/screenshots.sh OUT_PREFIX
# (for example docs/ or /tmp/shot-). Needs a build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:?usage: scripts/screenshots.sh OUT_PREFIX}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/tools/domurin8-demo-folder "$work/game" >/dev/null
mkdir -p "$work/config/domurin8-editor"
printf '%s\r\n' "$work/game" >"$work/config/domurin8-editor/_Tol_.tmx"
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" DOMURIN_SCREENSHOTS="$prefix" \
  build/tools/domurin8-screenshot
