#!/usr/bin/env bash
# Checks that every source file includes only what its layer may use:
#   gamefiles/            gamefiles/
#   an editor's core      its own folder and gamefiles/         (files of domurin_core in the folder's CMakeLists)
#   an editor's panels    its own folder, widgets/, gamefiles/  (files of domurin_ui)
#   widgets/              widgets/ and gamefiles/
#   tools/                tools/, gamefiles/ and widgets/ (the screenshot hook drives the window by names)
#   check/                check/, gamefiles/ and the editors' folders (a core module over the editors' cores;
#                         every file of it is in domurin_core)
#   history/              history/, gamefiles/ and the editors' folders (like check/: every file in domurin_core)
#   cli/                  cli/, gamefiles/, check/, history/ and the editors' folders (it links only the core, so a
#                         panel's header would not even compile there)
#   fuzz/                 fuzz/, gamefiles/, tools/demo_folder.h and the editors' core files (the targets read
#                         outside bytes through the same readers the editor uses, without any widget)
#   app/, tests/, bench/  anything
# Prints every include that breaks the rule and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

editors=(officer city relations graphics newofficer)
status=0

# The files listed in target_sources(TARGET ...) of a folder's CMakeLists.txt.
files_of() {
    local folder=$1 target=$2
    awk -v target="$target" '
        $0 ~ "target_sources\\(" target "( |$)" { inside = 1; next }
        inside && /\)/ { inside = 0 }
        inside { for (i = 1; i <= NF; ++i) if ($i != "PRIVATE" && $i != "PUBLIC") print $i }
    ' "$folder/CMakeLists.txt"
}

check() {
    local file=$1
    shift
    local allowed=("$@") include ok prefix
    while IFS= read -r include; do
        ok=0
        for prefix in "${allowed[@]}"; do
            [[ $include == "$prefix"* ]] && ok=1
        done
        if [ $ok = 0 ]; then
            echo "$file includes \"$include\", which its layer may not use (allowed: ${allowed[*]})" >&2
            status=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
}

for file in gamefiles/*.cpp gamefiles/*.h; do check "$file" gamefiles/; done
for file in widgets/*.cpp widgets/*.h; do check "$file" widgets/ gamefiles/; done
for file in tools/*.cpp tools/*.h; do check "$file" tools/ gamefiles/ widgets/; done
check_core=$(files_of check domurin_core)
for file in check/*.cpp check/*.h; do
    grep -qxF "$(basename "$file")" <<<"$check_core" ||
        { echo "$file is not in domurin_core of check/CMakeLists.txt" >&2; status=1; }
    check "$file" check/ gamefiles/ "${editors[@]/%//}"
done
history_core=$(files_of history domurin_core)
for file in history/*.cpp history/*.h; do
    grep -qxF "$(basename "$file")" <<<"$history_core" ||
        { echo "$file is not in domurin_core of history/CMakeLists.txt" >&2; status=1; }
    check "$file" history/ gamefiles/ "${editors[@]/%//}"
done
for file in cli/*.cpp cli/*.h; do check "$file" cli/ gamefiles/ check/ history/ "${editors[@]/%//}"; done
for folder in "${editors[@]}"; do
    core=$(files_of "$folder" domurin_core)
    ui=$(files_of "$folder" domurin_ui)
    for file in "$folder"/*.cpp "$folder"/*.h; do
        name=$(basename "$file")
        if grep -qxF "$name" <<<"$core"; then
            check "$file" "$folder/" gamefiles/
        elif grep -qxF "$name" <<<"$ui"; then
            check "$file" "$folder/" widgets/ gamefiles/
        else
            echo "$file is in neither domurin_core nor domurin_ui of $folder/CMakeLists.txt" >&2
            status=1
        fi
    done
done
for file in fuzz/*.cpp fuzz/*.h; do
    check "$file" fuzz/ gamefiles/ tools/demo_folder.h "${editors[@]/%//}"
    while IFS= read -r include; do
        folder=${include%%/*}
        [[ " ${editors[*]} " == *" $folder "* ]] || continue
        grep -qxF "$(basename "$include")" <<<"$(files_of "$folder" domurin_core)" ||
            { echo "$file includes \"$include\", a panel's file; fuzz targets use the cores only" >&2; status=1; }
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done
exit $status
