#!/usr/bin/env bash
# No program outlives its test: a window test (window_xvfb) is stopped by ctest in
# the middle of its run, once by the test's own TIMEOUT and once by --stop-time (both
# kill the test's process tree outright, so no trap of the script runs), and then
# nothing it started may still run (its X server, the program, their helpers, found by
# a mark in their environment) and its TMPDIR must be empty.
#
#   window_outlived.sh ZEFRA ZEFRA_HEADLESS CTEST
#
# Exit status: 0 passed, 1 failed, 77 (skipped) when a tool is missing.
set -uo pipefail
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"

here=$(cd "$(dirname "$0")" && pwd)
if [ $# -ne 3 ]; then
    echo "usage: $0 ZEFRA ZEFRA_HEADLESS CTEST" >&2
    exit 2
fi
zefra=$(readlink -f "$1") headless=$(readlink -f "$2") ctest=$3
# shellcheck source=window_lib.sh
source "$here/window_lib.sh"
need_tools window_outlived

work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-outlived-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Seconds the inner test runs before ctest stops it: enough for its X server and its
# first window, far from its end.
limit=${WINDOW_OUTLIVED_SECONDS:-20}

# The processes whose environment holds MARK, one "pid command" a line.
marked() {   # MARK
    local p
    for p in /proc/[0-9]*; do
        if grep -qaz "^ZEFRA_OUTLIVED_MARK=$1\$" "$p/environ" 2>/dev/null; then
            echo "${p#/proc/} $(tr '\0' ' ' <"$p/cmdline" 2>/dev/null | head -c 120)"
        fi
    done
}

# One stop: HOW is "timeout" or "stop-time".
stopped_once() {   # HOW
    local how=$1 mark dir tmp seen="" status=0
    mark=$how-$$-$RANDOM
    dir="$work/$how" tmp="$work/$how/tmp"
    mkdir -p "$tmp"
    local props="WORKING_DIRECTORY \"$work\""
    [ "$how" = timeout ] && props+=" TIMEOUT $limit"
    cat >"$dir/CTestTestfile.cmake" <<CTEST
add_test(inner "/usr/bin/env" "-u" "ZEFRA_TEST_GROUP" "ZEFRA_OUTLIVED_MARK=$mark" "TMPDIR=$tmp" "bash" "$here/window_xvfb.sh" "$zefra" "$headless")
set_tests_properties(inner PROPERTIES $props)
CTEST
    local args=(--test-dir "$dir")
    [ "$how" = stop-time ] && args+=(--stop-time "$(date -d "+$limit seconds" +%H:%M:%S)")
    timeout -k 5 $((limit + 60)) "$ctest" "${args[@]}" >"$dir/ctest.out" 2>&1 &
    local ctest_pid=$!
    while kill -0 "$ctest_pid" 2>/dev/null; do
        [ -z "$seen" ] && [[ $(marked "$mark") == *"$zefra"* ]] && seen=yes
        sleep 0.5
    done
    wait "$ctest_pid" || status=$?
    grep -q "inner .*\*\*\*Timeout" "$dir/ctest.out" ||
        fail "$how: ctest did not stop the inner test ($(tail -n 3 "$dir/ctest.out" | tr '\n' ' '))"
    [ -n "$seen" ] || fail "$how: the inner test's window never ran within $limit s: nothing was stopped in the middle"
    # The guard ends what is left within its grace of TERM before KILL.
    local left
    for _ in $(seq 50); do
        left=$(marked "$mark")
        [ -z "$left" ] && break
        sleep 0.2
    done
    if [ -n "$left" ]; then
        fail "$how: still running after the test was stopped:"
        sed 's/^/   /' <<<"$left"
        marked "$mark" | awk '{ print $1 }' | xargs -r kill -KILL 2>/dev/null
    fi
    if [ -n "$(ls -A "$tmp")" ]; then
        fail "$how: the stopped test left in its TMPDIR: $(ls -A "$tmp" | tr '\n' ' ')"
    fi
    [ "$failures" -eq 0 ] && echo "ok   stopped by $how: nothing left running, its TMPDIR empty"
}

stopped_once timeout
stopped_once stop-time

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "a test stopped in the middle leaves nothing behind"
