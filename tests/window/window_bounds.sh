#!/usr/bin/env bash
# Every outside program of the window tests is bounded: with a stand-in on PATH that
# never returns, the window test that uses it must fail within its bound, with a line
# that names the tool. The tests run here with short bounds (3 s a tool, 5 s for the
# X server to answer), all at once, each in an X server of its own.
#
#   window_bounds.sh ZEFRA ZEFRA_HEADLESS
#
# Exit status: 0 passed, 1 failed, 77 (skipped) when a tool is missing.
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=window_lib.sh
source "$here/window_lib.sh"
window_programs "$@"
need_tools window_bounds openbox

work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-bounds-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# TOOL TEST [PROGRAM]: TEST run with a TOOL that sleeps, or, given PROGRAM, with that
# program in place of zefra and every tool real; it must fail within 60 s with a line
# naming the tool (PROGRAM: with a line saying that no window came, within the
# window's wait, shortened to 5 s here).
case_of() {
    local tool=$1 test=$2 program=${3:-$zefra} stem=$1${3:+-program}
    local expected="^FAIL: $tool gave no answer within"
    [ -n "${3:-}" ] && expected="^FAIL: no window of .* within"
    local stand_in="$work/bin-$stem"
    mkdir -p "$stand_in"
    if [ -z "${3:-}" ]; then
        printf '#!/bin/sh\nexec sleep 600\n' >"$stand_in/$tool"
        chmod +x "$stand_in/$tool"
    fi
    local t0 t1 status=0
    t0=$(date +%s)
    PATH="$stand_in:$PATH" WINDOW_TOOL_SECONDS=3 WINDOW_XVFB_START_SECONDS=5 WINDOW_TEST_SECONDS=120 \
        WINDOW_FIND_SECONDS=5 WINDOW_WM_SECONDS=5 \
        timeout -k 5 90 bash "$here/$test.sh" "$program" "$headless" >"$work/$stem.out" 2>&1 || status=$?
    t1=$(date +%s)
    {
        if [ "$status" = 0 ]; then
            echo "FAIL: $test passed with a $tool that never returns"
        elif [ "$status" = 124 ] || [ "$status" = 137 ]; then
            echo "FAIL: $test with a $tool that never returns ran past 90 s"
        elif ! grep -q "$expected" "$work/$stem.out"; then
            echo "FAIL: $test with a $tool that never returns failed without naming it:"
            tail -n 5 "$work/$stem.out"
        elif [ $((t1 - t0)) -gt 60 ]; then
            echo "FAIL: $test with a $tool that never returns took $((t1 - t0)) s"
        else
            echo "ok   $tool: $test fails in $((t1 - t0)) s: $(grep -m1 "$expected" "$work/$stem.out")"
        fi
    } >"$work/$stem.result"
}

for tool in xdotool xwd xwininfo convert compare identify Xvfb; do
    case_of "$tool" window_journey &
done
# The program under test that never shows its window: the search for it gives up.
mkdir -p "$work/hung"
printf '#!/bin/sh\nexec sleep 600\n' >"$work/hung/zefra"
chmod +x "$work/hung/zefra"
case_of xdotool window_journey "$work/hung/zefra" &
case_of python3 window_realtime &
case_of openbox window_scaling &
case_of xprop window_scaling &
wait
for r in "$work"/*.result; do
    cat "$r"
    grep -q '^FAIL' "$r" && failures=$((failures + 1))
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "every tool of the window tests is bounded"
