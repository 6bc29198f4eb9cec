#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows from Debian's own qt6-base source package with the MinGW-w64 cross
# compiler, and installs it into the machine's cache (scripts/windows/env.sh says where). Done once: a cache
# that holds a finished build is kept. Debian's Linux moc, rcc and uic serve as the host tools.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"

# Debian's Korean translations of Qt's own texts are the same files on every platform: the Windows Qt gets
# them too, so its dialogs and context menus speak Korean (tests and the zip read them from here).
add_translations() {
  mkdir -p "$qt_prefix/translations"
  cp -p /usr/share/qt6/translations/qtbase_ko.qm /usr/share/qt6/translations/qt_ko.qm "$qt_prefix/translations/"
}

if [ -f "$qt_prefix/.complete" ]; then
  [ -f "$qt_prefix/translations/qtbase_ko.qm" ] || add_translations
  exit 0
fi
win_install_missing

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# apt-get source needs a deb-src entry for the suite the machine runs.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "Adding a deb-src entry for $suite"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" | $sudo tee /etc/apt/sources.list.d/domurin8-deb-src.sources >/dev/null
  $sudo apt-get update -qq
fi

src_root="$win_cache/src"
mkdir -p "$src_root"
src=$(find "$src_root" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1)
if [ -z "$src" ]; then
  (cd "$src_root" && apt-get source -qq qt6-base)
  src=$(find "$src_root" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1)
fi
[ -n "$src" ] || { echo "qt6-base $qt_version source not found in $src_root" >&2; exit 1; }

build="$win_cache/qt-build"
rm -rf "$build" "$qt_prefix"
mkdir -p "$build"
cd "$build"
# No ICU (as Qt for Windows ships), none of the Linux desktop services, Qt's own copies of the image and text
# libraries. The tarball lacks the wintab headers that tablet support needs, so that feature is off.
"$src/configure" -prefix "$qt_prefix" -release -shared -xplatform win32-g++ -qt-host-path /usr \
  -no-icu -no-opengl -no-dbus -no-fontconfig -no-glib -no-zstd \
  -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
  -no-feature-tabletevent -no-feature-sql -no-feature-network -no-feature-printsupport \
  -nomake examples -nomake tests \
  -- -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF >"$build/configure.log" 2>&1 ||
  { tail -40 "$build/configure.log" >&2; exit 1; }
cmake --build . --parallel "$(nproc)" >"$build/build.log" 2>&1 || { tail -60 "$build/build.log" >&2; exit 1; }
cmake --install . >"$build/install.log" 2>&1 || { tail -20 "$build/install.log" >&2; exit 1; }
add_translations
touch "$qt_prefix/.complete"
cd /
rm -rf "$build"
echo "Qt $qt_version for Windows in $qt_prefix"
