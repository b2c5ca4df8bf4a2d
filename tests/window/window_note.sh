#!/usr/bin/env bash
# F12 in full screen, where no title shows, under a virtual X server with a window
# manager (openbox): for two seconds the menu strip of the picture shown says where
# the screen was saved, then the strip is the program's own again; the rest of the
# picture, the file F12 wrote and the screen the program drew never hold the note;
# the title names the picture as before.
#
#   window_note.sh ZEFRA ZEFRA_HEADLESS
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
# A display of twice 640x480: full screen is a whole factor, pixel for pixel.
export WINDOW_XVFB_SCREEN=${WINDOW_XVFB_SCREEN:-1280x960x24}
need_tools window_note openbox
enter_xvfb window_note "$0" "$@"

window_scratch note
wm=
cleanup_more() { [ -n "$wm" ] && kill "$wm" 2>/dev/null; }
start_window_manager

(cd "$work" && "$headless" Space snap:h-main.png >/dev/null 2>&1 </dev/null)
[ -f "$work/h-main.png" ] || { echo "FAIL: zefra-headless wrote no h-main.png"; exit 1; }
expected_picture "$work/h-main.png" "$work/e-main.png"

start_window || exit 1   # find_window has said why
sleep 0.5
bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key --delay 150 space alt+Return
display=${WINDOW_XVFB_SCREEN%x*}
for _ in $(seq 50); do
    [ "$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')" = "$display" ] && break
    sleep 0.1
done
size=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$size" = "$display" ] || { echo "FAIL: full screen is $size, not $display"; exit 1; }
settled_picture "$wid" "$work/w-before.png" || { echo "FAIL: the window never held still"; exit 1; }
n=$(pixels_differing "$work/e-main.png" "$work/w-before.png" "$work/d-before.png")
[ "$n" = 0 ] && echo "ok   full screen at $size shows the main screen" || fail "before F12: $n pixels differ"

strip=639x16+1+1 below=640x463+0+17
bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key F12
pressed=$(date +%s.%N)
# The note comes within a second and a half.
seen=
for _ in $(seq 15); do
    window_picture "$wid" "$work/w-note.png" || break
    if [ "$(region_differing "$work/e-main.png" "$work/w-note.png" "$strip")" != 0 ]; then seen=1; break; fi
    sleep 0.1
done
if [ -z "$seen" ]; then
    fail "no note on the strip after F12"
else
    n=$(region_differing "$work/e-main.png" "$work/w-note.png" "$below")
    [ "$n" = 0 ] && echo "ok   the note lies on the strip, the rest of the picture as before" ||
        fail "with the note, $n pixels below the strip differ"
    # White letters on the strip's blue, nothing else.
    colours=$(convert "$work/w-note.png" -crop "$strip" +repage -unique-colors -depth 8 txt:- | sed -n '2,$s/.*#\([0-9A-F]\{6\}\).*/\1/p' | sort | tr '\n' ' ')
    [ "$colours" = "0000AA FFFFFF " ] || fail "the strip's colours with the note: $colours"
fi

snap=$(find "$work" -maxdepth 1 -name 'zefra-[0-9]*.png' | head -1)
if [ -z "$snap" ]; then
    fail "F12 wrote no picture"
else
    to_rgb "$snap" "$work/f12.png"
    n=$(pixels_differing "$work/e-main.png" "$work/f12.png" "$work/d-f12.png")
    [ "$n" = 0 ] && echo "ok   the file holds the screen without the note" || fail "F12's file differs in $n pixels"
    grep -q "zefra: screen saved in $work/${snap##*/}" "$work/zefra.err" || fail "no full path on standard error"
    title=$(window_title "$wid")
    [[ $title == *"salvato ${snap##*/}" ]] && echo "ok   the title: $title" || fail "the title is \"$title\""
fi

# Gone after its two seconds, though nothing was drawn.
gone=
for _ in $(seq 50); do
    window_picture "$wid" "$work/w-after.png" || break
    if [ "$(pixels_differing "$work/e-main.png" "$work/w-after.png" "$work/d-after.png")" = 0 ]; then
        gone=$(date +%s.%N)
        break
    fi
    sleep 0.1
done
if [ -z "$gone" ]; then
    fail "the note never went"
else
    lasted=$(awk -v a="$pressed" -v b="$gone" 'BEGIN { printf "%.1f", b - a }')
    awk -v l="$lasted" 'BEGIN { exit !(l >= 1.8) }' && echo "ok   the note went after $lasted s" ||
        fail "the note went after $lasted s, before its two seconds"
fi

bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key Escape s
wait_for_end || fail "the program did not end after Esc s"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "F12 in full screen says where the screen went"
