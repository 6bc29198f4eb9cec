#!/usr/bin/env bash
# Packs the Windows cross build into domurin8-editor-VERSION-windows-x64.zip at the top of the checkout: the
# editor, the command line and the demo generator, the Qt and MinGW DLLs they load (found by following the
# imports of the programs and plugins, so exactly what is needed), the plugins, Qt's Korean translations, a
# qt.conf that points Qt at them, the licence texts and a Korean read-me. Builds first (scripts/windows/build.sh).
# Prints the zip's path and its packed and unpacked sizes.
# Usage: scripts/windows/package.sh [--no-build]
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/env.sh
win_install_missing >&2
[ "${1:-}" = --no-build ] || scripts/windows/build.sh >&2

version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no project() version in CMakeLists.txt" >&2; exit 1; }
name="domurin8-editor-$version-windows-x64"
zip_file="$PWD/$name.zip"
qt_src=$(find "$win_cache/src" -maxdepth 1 -type d -name "qt6-base-$qt_version*" | head -n1)
[ -n "$qt_src" ] || { echo "package: the Qt source (licence texts) is missing under $win_cache/src" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/$name"
mkdir -p "$root"/{plugins/platforms,plugins/imageformats,plugins/styles,translations,licenses}

programs=(domurin8-editor.exe domurin8.exe domurin8-demo-folder.exe)
for p in "${programs[@]}"; do cp "$win_build/$p" "$root/"; done
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$root/plugins/platforms/"
for f in qgif qjpeg qico; do cp "$qt_prefix/plugins/imageformats/$f.dll" "$root/plugins/imageformats/"; done
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$root/plugins/styles/"

# The DLLs: every import of a shipped file that the Qt or the MinGW runtime provides, followed until no new
# one turns up. Windows' own DLLs are in neither place and stay out.
dll_dirs=("$qt_prefix/bin")
for dll in $(win_runtime_dlls); do dll_dirs+=("$(dirname "$dll")"); done
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
declare -A provided=()  # lower-case name -> path: Windows matches DLL names in any letter case
for d in "${dll_dirs[@]}"; do
  for f in "$d"/*.dll; do provided[$(basename "$f" | tr A-Z a-z)]=$f; done
done
queue=("${programs[@]/#/$root/}" "$root"/plugins/*/*.dll)
declare -A shipped=()
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(imports "$file"); do
    key=$(echo "$dll" | tr A-Z a-z)
    src=${provided[$key]:-}
    [ -z "$src" ] || [ -n "${shipped[$key]:-}" ] && continue
    shipped[$key]=1
    cp "$src" "$root/"
    queue+=("$root/${src##*/}")
  done
done
# strip writes its own time into a PE header unless told one.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
x86_64-w64-mingw32-strip --strip-unneeded "$root"/*.exe "$root"/*.dll "$root"/plugins/*/*.dll

cp /usr/share/qt6/translations/qtbase_ko.qm /usr/share/qt6/translations/qt_ko.qm "$root/translations/"
printf '[Paths]\r\nPrefix=.\r\nPlugins=plugins\r\nTranslations=translations\r\n' >"$root/qt.conf"

# Licences: Qt's own texts as it ships them, Debian's record of every copyright in the Qt source, the
# licences of the libraries Qt builds in (images, fonts, text), and the MinGW runtime's.
lic="$root/licenses"
mkdir -p "$lic/qt/3rdparty" "$lic/mingw-w64"
for f in LGPL-3.0-only GPL-2.0-only GPL-3.0-only Qt-GPL-exception-1.0; do
  cp "$qt_src/LICENSES/$f.txt" "$lic/qt/"
done
cp "$qt_src/debian/copyright" "$lic/qt/copyright.txt"
for lib in freetype harfbuzz-ng libpng libjpeg pcre2 zlib double-conversion md4c tinycbor; do
  mkdir -p "$lic/qt/3rdparty/$lib"
  find "$qt_src/src/3rdparty/$lib" -maxdepth 1 -type f \
    \( -iname 'licen[cs]e*' -o -iname 'copying*' -o -iname '*-license.txt' \) -exec cp {} "$lic/qt/3rdparty/$lib/" \;
done
cp "$qt_src/src/3rdparty/freetype/docs/FTL.TXT" "$lic/qt/3rdparty/freetype/"
# libstdc++ and libgcc: GPL 3 with the GCC Runtime Library Exception (both texts are in this file);
# winpthreads: the MIT (expat) licence, in mingw-w64's file.
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$lic/mingw-w64/gcc-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$lic/mingw-w64/mingw-w64-copyright.txt"
awk '/^GCC RUNTIME LIBRARY EXCEPTION/ { on = 1 } on { print } on && /requirements of the license of GCC\./ { exit }' \
  /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright >"$lic/mingw-w64/gcc-runtime-library-exception.txt"
cp /usr/share/common-licenses/GPL-3 "$lic/mingw-w64/GPL-3.txt"
grep -q "No Weakening of GCC Copyleft" "$lic/mingw-w64/gcc-runtime-library-exception.txt" ||
  { echo "package: the GCC Runtime Library Exception was not found" >&2; exit 1; }
for f in "$lic"/qt/*.txt "$lic"/mingw-w64/*.txt; do [ -s "$f" ] || { echo "package: empty $f" >&2; exit 1; }; done

# The read-me: UTF-8 with a byte-order mark and CR LF line ends, so Notepad shows it on every Windows.
{
  printf '\xef\xbb\xbf'
  sed 's/$/\r/' scripts/windows/readme-ko.txt | sed "s/@VERSION@/$version/g"
} >"$root/읽어보기.txt"

# Sorted names and the last commit's time: the same build packs into the same zip. Python's zipfile marks
# non-ASCII names as UTF-8 (Info-ZIP's zip does not here), so Explorer shows 읽어보기.txt by its name.
rm -f "$zip_file"
python3 - "$work" "$name" "$zip_file" "$SOURCE_DATE_EPOCH" <<'PY'
import os, sys, time, zipfile
work, name, out, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip times start in 1980
paths = []
for base, dirs, files in os.walk(os.path.join(work, name)):
    rel = os.path.relpath(base, work)
    paths.append(rel + "/")
    paths += [os.path.join(rel, f) for f in files]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for p in sorted(paths):
        info = zipfile.ZipInfo(p, stamp)
        info.external_attr = (0o40755 << 16 | 0x10) if p.endswith("/") else (0o100644 << 16)
        info.compress_type = zipfile.ZIP_STORED if p.endswith("/") else zipfile.ZIP_DEFLATED
        data = b"" if p.endswith("/") else open(os.path.join(work, p), "rb").read()
        z.writestr(info, data)
PY

unpacked=$(du -sb "$root" | cut -f1)
packed=$(stat -c %s "$zip_file")
echo "$zip_file"
awk -v u="$unpacked" -v p="$packed" -v n="$(find "$root" -type f | wc -l)" \
  'BEGIN { printf "%d files, %.1f MB unpacked, %.1f MB zipped\n", n, u / 1e6, p / 1e6 }'
