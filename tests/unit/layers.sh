#!/usr/bin/env bash
# The house: each folder of src/ includes only the folders below it (README, Layout).
# Fails with the file and the include that runs up the house or sideways.
#   layers.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: layers.sh SOURCE_DIR}
cd "$root/src" || exit 2

# folder: the folders its files may include (besides itself; version.h is everyone's).
declare -A may=(
    [physics]=""
    [platform]=""
    [platform/posix]="platform"
    [platform/headless]="platform"
    [platform/sdl]="platform"
    [platform/web]="platform"
    [drawings]="platform"
    [ui]="physics platform"
    [simulation]="ui drawings physics platform"
    [graphs]="ui drawings physics platform"
    [shell]="graphs simulation ui drawings physics platform"
    [apps]="shell graphs simulation ui drawings physics platform platform/headless platform/sdl platform/web"
)
failures=0
# A folder of sources that is not in the table has no place in the house yet.
while IFS= read -r folder; do
    if [ -z "${may[$folder]+set}" ]; then
        echo "FAIL: src/$folder holds sources but has no place in the house (tests/unit/layers.sh)"
        failures=$((failures + 1))
    fi
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||; s|/[^/]*$||' | grep -v '^[^/]*\.[a-z]*$' | sort -u)
for folder in "${!may[@]}"; do
    for file in "$folder"/*.cpp "$folder"/*.h; do
        [ -f "$file" ] || continue
        while IFS= read -r included; do
            [ "$included" = version.h ] && continue
            # The folder of the included file: platform/X/ for a backend, else the first part.
            target=${included%/*}
            case $target in platform/*) target=platform/${target#platform/}; target=${target%%/*/*} ;; *) target=${target%%/*} ;; esac
            [ "$target" = "$folder" ] && continue
            if [[ " ${may[$folder]} " != *" $target "* ]]; then
                echo "FAIL: $file includes \"$included\": $folder may include only: ${may[$folder]:-itself}"
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    done
done
[ "$failures" -eq 0 ] || exit 1
echo "every folder includes only the folders below it"
