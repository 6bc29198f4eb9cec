# Shared settings of the Windows scripts (sourced, not run).
# The Qt for Windows is built once per machine and kept outside the checkout, so a fresh clone and CI reuse it.
win_cache="${DOMURIN_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/domurin8-windows}"
qt_version=6.4.2
qt_prefix="$win_cache/qt-$qt_version-mingw64"
win_toolchain="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/mingw-toolchain.cmake"
win_build="${DOMURIN_WIN_BUILD:-build-windows}"
# Wine keeps its Windows installation in a prefix of its own, never the user's ~/.wine.
export WINEPREFIX="${DOMURIN_WINEPREFIX:-$win_cache/wineprefix}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The packages the Windows leg needs; missing ones are installed like the Linux build's.
win_packages=(g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev zip unzip qt6-base-dev-tools qt6-translations-l10n
              fonts-nanum python3 xvfb x11-utils)

win_install_missing() {
  local missing=() p
  for p in "${win_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The MinGW runtime DLLs the programs import (posix thread model).
win_runtime_dlls() {
  local gccdir
  gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  echo "$gccdir/libstdc++-6.dll" "$gccdir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
}
