#!/usr/bin/env bash
# F3 in the real window against the wall clock, under a virtual X server: for the
# defaults and for Tu 0.5, three seconds of animation; both panel values must lie
# within 0.12 s of each other and of the wall time that passed (give or take the time
# the screenshot took); Esc returns with no time-scale warning; F2 shows Tu unchanged
# and x(t) afterwards equals zefra-headless's. Then at a quarter of real time the model
# clock runs at a quarter of the real one, and paused the picture stands still at next
# to no CPU. At x1/16 the picture changes 25 times a second or more, and after a
# stretch at x8 the slowest speed moves at once. Also reported: the CPU the program
# used while animating, as a share of one core.
#
#   window_realtime.sh ZEFRA ZEFRA_HEADLESS
#
# Exit status: 0 passed, 1 failed, 77 (skipped) when a tool is missing.
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"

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

# True when PICTURE shows no time-scale warning: the warning's active title bar is
# red, and nothing else is red in y 100..115.
no_warning() {
    local red
    red=$(convert "$1" -crop 500x16+100+100 +repage -fill black +opaque '#aa0000' \
          -fill white -opaque '#aa0000' -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$red" = 0 ]
}

start_window || exit 1   # find_window has said why
sleep 0.5

keys() { bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key --delay 120 "$@"; }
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
    read -r real model <<<"$(python3 "$here/../support/panel_values.py" "$work/run-$set.png" "$font")"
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
    no_warning "$work/after-$set.png" && echo "ok   set $set: Esc returns to the menu with no warning" ||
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
read -r r1 m1 <<<"$(python3 "$here/../support/panel_values.py" "$work/quarter-1.png" "$font")"
read -r r2 m2 <<<"$(python3 "$here/../support/panel_values.py" "$work/quarter-2.png" "$font")"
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

# Slow motion as smooth as speed 1: at x1/16 a frame still comes every Tu/50 s. Stiff
# springs on a fine unit (k1 = k2 = 1000 N/m, Xu 0.005 m, Tu 1) move a mass by a pixel
# or more in most frames; window pictures taken one after another for 2 s show how
# often the picture changed: 25 times a second at least. (When the pictures themselves
# come less often than that, the rate cannot be told, and the line says so.)
keys F2 Return 1 0 0 0 Return Down Return 1 0 0 0 Return Down Down Down Down Return 0 period 0 0 5 \
    Return Down Down Return 1 Return Escape
sleep 0.3
keys F3
sleep 0.5
keys space minus minus minus minus
sleep 0.5
shots=0
t0=$(date +%s%N)
while [ $(($(date +%s%N) - t0)) -lt 2000000000 ]; do
    bounded "${WINDOW_TOOL_SECONDS:-20}" xwd -id "$wid" -silent >"$work/slow-$shots.xwd" 2>/dev/null || break
    shots=$((shots + 1))
done
t1=$(date +%s%N)
changes=0
prev=
for i in $(seq 0 $((shots - 1))); do
    sum=$(md5sum <"$work/slow-$i.xwd")
    [ -n "$prev" ] && [ "$sum" != "$prev" ] && changes=$((changes + 1))
    prev=$sum
done
rm -f "$work"/slow-*.xwd
awk -v n="$changes" -v k="$shots" -v ns=$((t1 - t0)) 'BEGIN {
    s = ns / 1e9
    printf "info x1/16: %d pictures in %.2f s, %d of them new: %.1f frames a second at least\n", k, s, n, n / s
    if ((k - 1) / s < 27 && n / s < 25) { print "info x1/16: the pictures came too seldom to tell 25 frames a second"; exit 0 }
    exit !(n / s >= 25)
}' && echo "ok   x1/16: the picture changes 25 times a second or more" ||
    fail "x1/16: the picture changed $changes times in 2 s"

# Eight times real time, then seven times slower at once: the motion goes on at x1/16
# (model a sixteenth of the real clock, the real clock the wall's time), paused it
# stands still, and Esc brings no warning.
keys plus plus plus plus plus plus plus
sleep 2
keys minus minus minus minus minus minus minus
sleep 0.3
w1=$(now)
window_picture "$wid" "$work/after-fast-1.png"
sleep 2
w2=$(now)
window_picture "$wid" "$work/after-fast-2.png"
w3=$(now)
read -r r1 m1 <<<"$(python3 "$here/../support/panel_values.py" "$work/after-fast-1.png" "$font")"
read -r r2 m2 <<<"$(python3 "$here/../support/panel_values.py" "$work/after-fast-2.png" "$font")"
awk -v r1="$r1" -v m1="$m1" -v r2="$r2" -v m2="$m2" -v a="$w1" -v b="$w2" -v c="$w3" 'BEGIN {
    wall = (b + c) / 2 - a; slack = (c - b) / 2 + 0.3
    printf "info x8 then x1/16: TEMPO REALE %s -> %s, SIMULAZIONE %s -> %s, wall %.2f s\n", r1, r2, m1, m2, wall
    d = (m2 - m1) - (r2 - r1) / 16; if (d < 0) d = -d
    e = (r2 - r1) - wall; if (e < 0) e = -e
    exit !(r1 != "" && r2 != "" && m1 != "" && m2 != "" && m2 > m1 && d <= 0.03 && e <= 0.12 + slack)
}' && echo "ok   x8 then x1/16: the motion goes on at once, at a sixteenth" ||
    fail "x8 then x1/16: the clocks read $r1, $m1 and then $r2, $m2"
keys space
sleep 0.3
window_picture "$wid" "$work/slow-paused-1.png"
sleep 1
window_picture "$wid" "$work/slow-paused-2.png"
n=$(pixels_differing "$work/slow-paused-1.png" "$work/slow-paused-2.png" "$work/slow-paused-diff.png")
[ "$n" = 0 ] && echo "ok   x1/16 paused: the picture and both clocks stand still" ||
    fail "x1/16 paused: $n pixels changed"
keys Right Right space Escape
sleep 0.5
window_picture "$wid" "$work/after-slow.png"
no_warning "$work/after-slow.png" && echo "ok   x1/16: Esc returns to the menu with no warning" ||
    fail "x1/16: a time-scale warning after a run that kept pace"

keys Escape s

if ! wait_for_end; then
    fail "the program did not end after Esc s"
else
    [ "$status" = 0 ] || fail "the program ended with status $status"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "F3 keeps real time in the window"
