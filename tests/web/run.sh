#!/usr/bin/env bash
# The page's tests, one file at a time, each bounded: node that gives no answer within
# ZEFRA_WEB_FILE_SECONDS (300) fails the run with a line naming it.
#   tests/web/run.sh [FILE.test.mjs ...]        (default: every *.test.mjs here)
# ZEFRA_HTML and ZEFRA_HEADLESS name the page and the runner to hold it against.
# Exit status: 0 passed, 1 failed, 77 (skipped) when the page or the driver is missing.
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"
cd "$(dirname "$0")"
page=${ZEFRA_HTML:-../../build-web/zefra.html}
if [ ! -f "$page" ]; then
    echo "SKIP: no $page: build it with scripts/web"
    exit 77
fi
if [ ! -d node_modules/playwright-core ]; then
    echo "SKIP: the test driver is not installed: (cd tests/web && npm ci)"
    exit 77
fi
seconds=${ZEFRA_WEB_FILE_SECONDS:-300}
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(*.test.mjs)
failures=0
for f in "${files[@]}"; do
    status=0
    timeout -k 5 "$seconds" node --test "$f" || status=$?
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        echo "FAIL: node gave no answer within $seconds s (waiting for: the tests of $f to end)"
        failures=$((failures + 1))
    elif [ "$status" != 0 ]; then
        echo "FAIL: $f"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || { echo "$failures file(s) failed"; exit 1; }
