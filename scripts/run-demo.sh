#!/usr/bin/env bash
# Installs what is missing, builds, writes a demo game folder (once) and opens the editor on it.
# The editor gets a private config folder and a private data folder (where its backups go) here, so the
# user's own settings file and backups are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
demo="$PWD/demo-game"
if [ ! -f "$demo/Tol8.exe" ]; then
  build/tools/domurin8-demo-folder "$demo"
fi
export XDG_CONFIG_HOME="$PWD/demo-config"
export XDG_DATA_HOME="$PWD/demo-data"
mkdir -p "$XDG_CONFIG_HOME/domurin8-editor"
printf '%s\r\n' "$demo" > "$XDG_CONFIG_HOME/domurin8-editor/_Tol_.tmx"
exec build/app/domurin8-editor "$@"
