#!/usr/bin/env bash
# F5 by the mouse in the real window: the first click (on the title) brings F5 REGIME.
# onto the main strip, a click on it opens the regime card, and both screens are the
# runner's for the same clicks (the window at twice the picture's size, so each
# click's point is scaled back).
#
#   window_f5_click.sh ZEFRA ZEFRA_HEADLESS
#
# Exit status: 0 passed, 1 failed, 77 (skipped) when a tool is missing.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=window_lib.sh
source "$here/window_lib.sh"
window_programs "$@"
export WINDOW_XVFB_SCREEN=${WINDOW_XVFB_SCREEN:-1600x1200x24}
enter_xvfb window_f5_click "$0" "$@"

window_scratch f5_click

(cd "$work" && bounded 60 "$headless" click:320,240 snap:h-menu.png F5 snap:h-card.png >/dev/null 2>&1 </dev/null)
for f in h-menu h-card; do
    [ -f "$work/$f.png" ] || { echo "FAIL: zefra-headless wrote no $f.png"; exit 1; }
    expected_picture "$work/$f.png" "$work/e-${f#h-}.png"
done

start_window || exit 1   # find_window has said why

# Picture pixel (x, y) is window point (2x, 2y).
click_at() { bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool mousemove --window "$wid" $((2 * $1)) $((2 * $2)) click 1; }
click_at 320 240
settled_picture "$wid" "$work/w-menu.png" || fail "the window never held still at the main menu"
n=$(pixels_differing "$work/e-menu.png" "$work/w-menu.png" "$work/d-menu.png")
[ "$n" = 0 ] && echo "ok   after a click the main strip names F5 REGIME., as in the runner" ||
    fail "the main strip after a click: $n pixels differ from the runner's"

click_at 600 8
settled_picture "$wid" "$work/w-card.png" || fail "the window never held still on the card"
n=$(pixels_differing "$work/e-card.png" "$work/w-card.png" "$work/d-card.png")
[ "$n" = 0 ] && echo "ok   a click on F5 REGIME. opens the regime card, as F5 does" ||
    fail "the card by a click: $n pixels differ from F5's"

exit $((failures > 0))
