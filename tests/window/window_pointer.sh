#!/usr/bin/env bash
# The mouse in the real window: a click on the title goes on as a key does, a click
# on F2's label of the menu strip opens F2 as the key does (the window at twice the
# picture's size, so the click's point is scaled back), and a drag of the series mass
# before F3's start sets X0s as typing it in F2 would; the pointer shows while the
# mouse moves and is gone two seconds after it stops (ZEFRA_POINTER_TRACE's lines).
#
#   window_pointer.sh ZEFRA ZEFRA_HEADLESS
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
export WINDOW_XVFB_SCREEN=${WINDOW_XVFB_SCREEN:-1600x1200x24}
enter_xvfb window_pointer "$0" "$@"

window_scratch pointer

(cd "$work" && "$headless" Space F2 snap:h-f2.png Esc F3 drag:70,270,70,300 snap:h-drag.png >/dev/null 2>&1 </dev/null)
for f in h-f2 h-drag; do
    [ -f "$work/$f.png" ] || { echo "FAIL: zefra-headless wrote no $f.png"; exit 1; }
    expected_picture "$work/$f.png" "$work/e-${f#h-}.png"
done

start_window ZEFRA_POINTER_TRACE=1 || exit 1   # find_window has said why
size=$(bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$size" = 1280x960 ] || { echo "FAIL: the window is $size, not 1280x960"; exit 1; }
sleep 0.5
grep -q '^pointer hidden$' "$work/zefra.err" && echo "ok   no pointer before the mouse moves" ||
    fail "the pointer was not hidden at the start"

# Picture pixel (x, y) is window point (2x, 2y).
click_at() { bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool mousemove --window "$wid" $((2 * $1)) $((2 * $2)) click 1; }
click_at 320 300
sleep 0.3
click_at 110 8
settled_picture "$wid" "$work/w-f2.png" || fail "the window never held still in F2"
n=$(pixels_differing "$work/e-f2.png" "$work/w-f2.png" "$work/d-f2.png")
[ "$n" = 0 ] && echo "ok   clicks on the title and on F2's label: F2, as the keys give it" ||
    fail "F2 by clicks: $n pixels differ from the keys' screen"
grep -q '^pointer shown$' "$work/zefra.err" && echo "ok   the pointer shows while the mouse moves" ||
    fail "the pointer never showed"

bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key Escape F3
sleep 0.5
bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool mousemove --window "$wid" 140 540 mousedown 1
bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool mousemove --window "$wid" 140 570
bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool mousemove --window "$wid" 140 600 mouseup 1
settled_picture "$wid" "$work/w-drag.png" || fail "the window never held still after the drag"
n=$(pixels_differing "$work/e-drag.png" "$work/w-drag.png" "$work/d-drag.png")
[ "$n" = 0 ] && echo "ok   the series mass dragged 30 pixels down: X0s 0.900, as typed in F2" ||
    fail "the drag: $n pixels differ from the runner's"

# Still for two seconds and a half: hidden again.
before=$(grep -c '^pointer hidden$' "$work/zefra.err")
sleep 2.5
after=$(grep -c '^pointer hidden$' "$work/zefra.err")
[ "$after" -gt "$before" ] && echo "ok   the pointer goes after two seconds still" ||
    fail "the pointer still shows 2.5 s after the mouse stopped"

exit $((failures > 0))
