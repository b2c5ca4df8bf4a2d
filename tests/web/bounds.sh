#!/usr/bin/env bash
# The page's tests never hang on their outside programs: a Chromium that never starts
# and a node that never ends each fail the run within their bound, named.
# Exit status: 0 passed, 1 failed, 77 (skipped) when the page or the driver is missing.
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-web-bounds-XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nexec sleep 600\n' >"$work/sleeper"
chmod +x "$work/sleeper"
mkdir -p "$work/bin" && cp "$work/sleeper" "$work/bin/node"
failures=0

# NAME PATTERN COMMAND...: the command must fail within 60 s with PATTERN in its output.
expect_bounded() {
    local name=$1 pattern=$2 status=0 t0 t1
    shift 2
    t0=$(date +%s)
    timeout -k 5 90 "$@" >"$work/out" 2>&1 || status=$?
    t1=$(date +%s)
    if [ "$status" = 77 ]; then
        cat "$work/out"
        exit 77
    elif [ "$status" = 0 ] || ! grep -q "$pattern" "$work/out" || [ $((t1 - t0)) -gt 60 ]; then
        echo "FAIL: $name: status $status after $((t1 - t0)) s; wanted a failure naming it:"
        tail -n 8 "$work/out"
        failures=$((failures + 1))
    else
        echo "ok   $name: fails in $((t1 - t0)) s: $(grep -m1 -o "$pattern[^']*" "$work/out")"
    fi
}

expect_bounded chromium "Chromium gave no answer within 5 s" \
    env ZEFRA_CHROMIUM="$work/sleeper" ZEFRA_LAUNCH_SECONDS=5 bash "$here/run.sh" page.test.mjs
expect_bounded node "node gave no answer within 3 s" \
    env PATH="$work/bin:$PATH" ZEFRA_WEB_FILE_SECONDS=3 bash "$here/run.sh" page.test.mjs
[ "$failures" -eq 0 ] || exit 1
echo "the page's tests are bounded"
