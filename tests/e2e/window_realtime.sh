#!/usr/bin/env bash
# F3 in the real window against the wall clock, under a virtual X server: for the
# defaults and for Tu 0.5, three seconds of animation; both panel values must lie
# within 0.12 s of each other and of the wall time that passed (give or take the time
# the screenshot took); Esc returns with no time-scale warning; F2 shows Tu unchanged
# and x(t) afterwards equals zefra-headless's. Then at a quarter of real time the model
# clock runs at a quarter of the real one, and paused the picture stands still at next
# to no CPU. Also reported: the CPU the program used while animating, as a share of
# one core.
#
#   window_realtime.sh ZEFRA ZEFRA_HEADLESS
#
# Exit status: 0 passed, 1 failed, 77 (skipped) when a tool is missing.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
font=${ZEFRA_FONT:-/usr/share/consolefonts/Uni2-VGA8.psf.gz}

# shellcheck source=window_lib.sh
source "$here/window_lib.sh"
window_programs "$@"
enter_xvfb window_realtime "$0" "$@"

window_scratch realtime

# Tu is the eighth line of the F2 dialog.
to_tu=(Down Down Down Down Down Down Down)
(cd "$work" && "$headless" Space F2 snap:h-f2-a.png Esc F4 1 snap:h-g1-a.png Space \
    F2 "${to_tu[@]}" Enter 0 . 5 Enter Esc F2 snap:h-f2-b.png Esc F4 1 snap:h-g1-b.png \
    >/dev/null 2>&1 </dev/null)
for n in f2-a g1-a f2-b g1-b; do
    [ -f "$work/h-$n.png" ] || { echo "FAIL: zefra-headless wrote no h-$n.png"; exit 1; }
    expected_picture "$work/h-$n.png" "$work/e-$n.png"
done

start_window || exit 1   # find_window has said why
sleep 0.5

keys() { xdotool key --delay 120 "$@"; }
now() { date +%s.%N; }
compare_with() {   # NAME EXPECTED [GEOMETRY]
    local name=$1 expected=$2 geometry=${3:-640x480+0+0} n
    if ! settled_picture "$wid" "$work/w-$name.png"; then
        fail "$name: the window never held still"
        return
    fi
    n=$(region_differing "$expected" "$work/w-$name.png" "$geometry")
    [ "$n" = 0 ] && echo "ok   $name: window = zefra-headless" ||
        fail "$name: $n pixels differ from zefra-headless"
}

hz=$(getconf CLK_TCK)
keys space
sleep 0.5
for set in a b; do
    if [ "$set" = b ]; then
        keys F2 "${to_tu[@]}" Return 0 period 5 Return Escape
        sleep 0.3
    fi
    keys F3
    sleep 0.5
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key space
    t0=$(now); c0=$(cpu_ticks "$pid")
    sleep 3
    t1=$(now); c1=$(cpu_ticks "$pid")
    window_picture "$wid" "$work/run-$set.png"
    t2=$(now)
    read -r real model <<<"$(python3 "$here/panel_values.py" "$work/run-$set.png" "$font")"
    awk -v r="$real" -v m="$model" -v a="$t0" -v b="$t1" -v c="$t2" -v s="$set" 'BEGIN {
        # The picture was taken between b and c: the wall time is known to half that.
        wall = (b + c) / 2 - a
        slack = (c - b) / 2
        printf "info set %s: wall %.3f s (+-%.3f), TEMPO REALE %s, SIMULAZIONE %s\n", s, wall, slack, r, m
        d1 = r - m; if (d1 < 0) d1 = -d1
        d2 = r - wall; if (d2 < 0) d2 = -d2
        d3 = m - wall; if (d3 < 0) d3 = -d3
        exit !(r != "" && m != "" && d1 <= 0.12 && d2 <= 0.12 + slack && d3 <= 0.12 + slack)
    }' && echo "ok   set $set: both clocks keep the wall clock's time" ||
        fail "set $set: the clocks read $real and $model"
    awk -v d=$((c1 - c0)) -v hz="$hz" -v s="$set" \
        'BEGIN { printf "info set %s: CPU while animating %.1f%% of one core\n", s, 100 * d / (3 * hz) }'
    keys Escape
    sleep 0.5
    window_picture "$wid" "$work/after-$set.png"
    # The warning's active title bar is red; nothing else is red in y 100..115.
    red=$(convert "$work/after-$set.png" -crop 500x16+100+100 +repage -fill black +opaque '#aa0000' \
          -fill white -opaque '#aa0000' -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$red" = 0 ] && echo "ok   set $set: Esc returns to the menu with no warning" ||
        fail "set $set: a time-scale warning after a run that kept pace"
    keys F2
    compare_with "f2-$set" "$work/e-f2-$set.png" 352x204+199+199
    keys Escape F4 1
    compare_with "g1-$set" "$work/e-g1-$set.png"
    keys space
    sleep 0.3
done

# A quarter of real time: between two pictures 2 s apart the model clock advances a
# quarter of what the real one does (within a frame and the clocks' resolutions).
# Then a pause: the picture stands still, the program waits for a key at next to no
# CPU, and after Space and Esc no warning comes.
keys F3
sleep 0.5
keys space minus minus
sleep 0.5
window_picture "$wid" "$work/quarter-1.png"
sleep 2
window_picture "$wid" "$work/quarter-2.png"
read -r r1 m1 <<<"$(python3 "$here/panel_values.py" "$work/quarter-1.png" "$font")"
read -r r2 m2 <<<"$(python3 "$here/panel_values.py" "$work/quarter-2.png" "$font")"
awk -v r1="$r1" -v m1="$m1" -v r2="$r2" -v m2="$m2" 'BEGIN {
    printf "info x1/4: TEMPO REALE %s -> %s, SIMULAZIONE %s -> %s\n", r1, r2, m1, m2
    d = (m2 - m1) - (r2 - r1) / 4; if (d < 0) d = -d
    exit !(r1 != "" && r2 != "" && m1 != "" && m2 != "" && r2 - r1 > 1.5 && d <= 0.06)
}' && echo "ok   x1/4: the model clock runs at a quarter of the real one" ||
    fail "x1/4: the clocks read $r1, $m1 and then $r2, $m2"
keys space
sleep 0.5
window_picture "$wid" "$work/paused-1.png"
c0=$(cpu_ticks "$pid")
sleep 2
c1=$(cpu_ticks "$pid")
window_picture "$wid" "$work/paused-2.png"
n=$(pixels_differing "$work/paused-1.png" "$work/paused-2.png" "$work/paused-diff.png")
[ "$n" = 0 ] && echo "ok   paused: the picture stands still" || fail "paused: $n pixels changed"
awk -v d=$((c1 - c0)) -v hz="$hz" 'BEGIN {
    printf "info paused: CPU %.1f%% of one core\n", 100 * d / (2 * hz)
    exit !(d / (2 * hz) <= 0.02)
}' && echo "ok   paused: the program waits at next to no CPU" ||
    fail "paused: the program kept the CPU busy"
keys space Escape
sleep 0.5
window_picture "$wid" "$work/after-quarter.png"
red=$(convert "$work/after-quarter.png" -crop 500x16+100+100 +repage -fill black +opaque '#aa0000' \
      -fill white -opaque '#aa0000' -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$red" = 0 ] && echo "ok   x1/4: Esc returns to the menu with no warning" ||
    fail "x1/4: a time-scale warning after a run that kept pace"

keys Escape s

if ! wait_for_end; then
    fail "the program did not end after Esc s"
else
    [ "$status" = 0 ] || fail "the program ended with status $status"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "F3 keeps real time in the window"
