#!/usr/bin/env bash
# The suite's own TMPDIR: ctest gives every test the same folder of the build as
# TMPDIR, made empty before the first test (start) and found empty after the last
# (end). Every test runs with it, side by side: a test that leaves a file or a folder
# makes the end fail, naming what was left (then it goes, so that the next run starts
# clean). With ZEFRA_TEST_KEEP=1 what the tests kept stays, and is listed.
#   tmpdir_check.sh start|end FOLDER
set -uo pipefail
mode=${1:-} dir=${2:-}
if [ -z "$dir" ] || { [ "$mode" != start ] && [ "$mode" != end ]; }; then
    echo "usage: $0 start|end FOLDER" >&2
    exit 2
fi
# What the folder holds, one line each with its size, at most 40 lines.
listing() {
    find "$dir" -mindepth 1 -maxdepth 1 -exec du -sh {} + 2>/dev/null | sed "s|$dir/||" | sort -k2 | head -n 40
}
left=$(listing)
if [ "$mode" = start ]; then
    if [ -n "$left" ]; then
        echo "removed what an earlier run left in $dir:"
        sed 's/^/   /' <<<"$left"
    fi
    chmod -R u+rwx "$dir" 2>/dev/null
    rm -rf "$dir" && mkdir -p "$dir" || { echo "FAIL: cannot make $dir empty"; exit 1; }
    exit 0
fi
if [ "${ZEFRA_TEST_KEEP:-}" = 1 ]; then
    [ -n "$left" ] && { echo "kept in $dir:"; sed 's/^/   /' <<<"$left"; }
    exit 0
fi
chmod -R u+rwx "$dir" 2>/dev/null
rm -rf "$dir"
if [ -n "$left" ]; then
    echo "FAIL: the tests left in their TMPDIR ($dir):"
    sed 's/^/   /' <<<"$left"
    exit 1
fi
echo "the tests left their TMPDIR empty"
