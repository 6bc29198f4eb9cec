#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, test and run, skipping those already present
# (qt6-translations-l10n gives Qt's own dialogs and context menus their Korean texts; clang and its runtime
# libraries build the sanitizer pass and the fuzz targets).
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6svg6
          qt6-translations-l10n fonts-nanum libbenchmark-dev clang-format clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
