#!/usr/bin/env bash
# A trace run, not a test: the number field in the real window under a virtual X
# server. Opens F2's field on k1, leaves it alone for 1.5 s, types eight digits a
# quarter of a second apart and reports, from the program's own trace
# (ZEFRA_KEY_LATENCY=1): the worst and the median time from a digit's arrival to the
# screen that shows it, and the lengths of the cursor's blink halves while nobody
# types (the time between two screens shown).
#
#   bench/field_latency.sh build/zefra [ROUNDS]
#
# Needs Xvfb, xauth and xdotool; starts its own X server (tests/window/xserver.sh).
set -uo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 ZEFRA [ROUNDS]" >&2
    exit 2
fi
zefra=$(readlink -f "$1")
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
if [ "${WINDOW_XVFB_INNER:-}" != 1 ]; then
    for tool in Xvfb xauth xdotool; do
        command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
    done
    WINDOW_XVFB_INNER=1 exec bash "$here/../tests/window/xserver.sh" bash "$0" "$@"
fi
# shellcheck source=../tests/window/window_lib.sh
source "$here/../tests/window/window_lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-latency-XXXXXX")
trap 'rm -rf "$work"' EXIT
: >"$work/all.err"
for round in $(seq "$rounds"); do
    (cd "$work" && ZEFRA_KEY_LATENCY=1 exec "$zefra" >/dev/null 2>"$work/zefra.err" </dev/null) &
    pid=$!
    wid=$(find_window "$pid" /dev/null "$work/zefra.err") || { echo "no window" >&2; exit 1; }
    timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    sleep 0.5
    xdotool key space
    sleep 0.5
    xdotool key F2
    sleep 0.5
    xdotool key Return
    sleep 1.5
    xdotool key --delay 250 1 2 3 4 5 6 7 8
    sleep 0.5
    xdotool key --delay 200 Return Escape Escape s
    wait "$pid"
    cat "$work/zefra.err" >>"$work/all.err"
    echo "--- round $round" >>"$work/all.err"
done

awk '
    # Per round: the Return that opens the field, the first digit, the screens between.
    /^--- round/ { opened = 0; first = 0; n = 0; next }
    /^zefra: key 13 at / && !opened { opened = $5 + 0; next }
    /^zefra: key (49|5[0-6]) at / {
        if (!first) {
            first = $5 + 0
            # The halves: from 0.2 s after the field opened to the first digit.
            for (i = 2; i <= n; i++) if (t[i - 1] > opened + 200 && t[i] < first) halves[++h] = t[i] - t[i - 1]
        }
        lat[++k] = $9 + 0
        next
    }
    /^zefra: screen shown at / && opened && !first { t[++n] = $5 + 0 }
    function sorted(a, m,   i, j, x) {
        for (i = 2; i <= m; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    }
    END {
        sorted(lat, k); sorted(halves, h)
        printf "key to screen, %d digits typed in the number field: median %d ms, worst %d ms\n", k, lat[int((k + 1) / 2)], lat[k]
        printf "cursor blink halves while idle, %d of them: shortest %d ms, median %d ms, longest %d ms\n", h, halves[1], halves[int((h + 1) / 2)], halves[h]
    }' "$work/all.err"
