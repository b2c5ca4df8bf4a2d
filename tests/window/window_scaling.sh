#!/usr/bin/env bash
# The picture at every size of the real window, under a virtual X server with a
# window manager (openbox, for the full screen and the minimum size): windows of
# 1280x960, 1000x750 and 900x700 on a 1600x1200 display, and full screen (Alt+Enter)
# on 1366x768 and 1024x768 displays. Read from screenshots: the picture is the
# largest 4:3 rectangle that fits, centred on black; at a whole factor every screen
# pixel is a uniform block and the picture is the screen itself; between whole
# factors it is the screen drawn at the next whole factor and smoothed down. The
# window cannot be made smaller than 640x480.
#
#   window_scaling.sh ZEFRA ZEFRA_HEADLESS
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

if [ "${WINDOW_XVFB_INNER:-}" != 1 ]; then
    need_tools window_scaling openbox
    status=0
    for display in 1600x1200 1366x768 1024x768; do
        SCALING_DISPLAY=$display run_in_xvfb "${display}x24" bash "$0" "$@" || status=1
    done
    [ "$status" = 0 ] && echo "every size shows the picture as it should"
    exit "$status"
fi

# ---- inside, on one display ------------------------------------------------------
display=$SCALING_DISPLAY
work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-scaling-XXXXXX")
pid=
wm=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    if [ -n "${WINDOW_XVFB_KEEP:-}" ]; then
        mkdir -p "$WINDOW_XVFB_KEEP" && cp "$work"/*.png "$WINDOW_XVFB_KEEP"/ 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: [$display] $*"
    failures=$((failures + 1))
}
echo "== display $display"

start_window_manager

# The parameter dialog: text, thin frames and hatching, all that scaling can spoil.
(cd "$work" && "$headless" Space F2 snap:h.png >/dev/null 2>&1 </dev/null)
[ -f "$work/h.png" ] || { echo "FAIL: zefra-headless wrote no h.png"; exit 1; }
to_rgb "$work/h.png" "$work/expected.png"
# The screen's own extent of colour (its first row and column are black).
read -r bw bh bx by < <(convert "$work/expected.png" -format '%@' info: | tr 'x+' '  ')

# Leaks at the end belong to the display libraries in a sanitizer build (see window_xvfb.sh).
(cd "$work" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    exec "$zefra" >"$work/zefra.out" 2>"$work/zefra.err" </dev/null) &
pid=$!
wid=$(find_window "$pid" "$work/zefra.out" "$work/zefra.err")
[ -n "$wid" ] || { echo "FAIL: [$display] no window ($(head -c 300 "$work/zefra.err"))"; exit 1; }
focus_window "$wid"
sleep 0.5
bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key --delay 150 space F2

size_of() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }

# Waits until the window has the size asked for (the window manager answers
# asynchronously); the size it has then.
await_size() {
    local want=$1 got
    for _ in $(seq 30); do
        got=$(size_of)
        [ "$got" = "$want" ] && break
        sleep 0.1
    done
    echo "$got"
}

# Checks the picture in a screenshot of the whole window, W x H.
check_picture() {
    local name=$1 shot=$2 w=$3 h=$4
    # The largest 4:3 rectangle, centred.
    local pw=$w ph=$((w * 3 / 4))
    if [ $((w * 3)) -gt $((h * 4)) ]; then ph=$h; pw=$((h * 4 / 3)); fi
    local px=$(((w - pw) / 2)) py=$(((h - ph) / 2))
    local whole=0 f=$((pw / 640))
    [ $((pw % 640)) = 0 ] && [ "$ph" = $((f * 480)) ] && whole=1

    # Black around it: the picture's colour reaches exactly as far as the screen's,
    # scaled (a pixel's worth of slack where smoothing spreads it).
    local tw th tx ty
    read -r tw th tx ty < <(convert "$shot" -format '%@' info: | tr 'x+' '  ')
    local ex=$((px + bx * pw / 640)) ey=$((py + by * ph / 480))
    local ex2=$((px + (bx + bw) * pw / 640)) ey2=$((py + (by + bh) * ph / 480))
    local slack=$((whole ? 0 : 2))
    if [ $((tx < ex - slack || tx > ex + slack || ty < ey - slack || ty > ey + slack)) = 1 ] ||
        [ $((tx + tw < ex2 - slack || tx + tw > ex2 + slack || ty + th < ey2 - slack || ty + th > ey2 + slack)) = 1 ]; then
        fail "$name: colour from ($tx,$ty) to ($((tx + tw)),$((ty + th))), expected ($ex,$ey) to ($ex2,$ey2) in ${w}x${h}"
        return
    fi
    bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$shot" -crop "${pw}x${ph}+${px}+${py}" +repage -alpha off -depth 8 "$work/$name-area.png"
    local n
    if [ "$whole" = 1 ]; then
        # Every screen pixel one uniform f x f block, and the blocks are the screen.
        bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$work/$name-area.png" -sample 640x480 -depth 8 -define png:color-type=2 "$work/$name-small.png"
        bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$work/$name-small.png" -sample "${pw}x${ph}" -depth 8 "$work/$name-blocks.png"
        n=$(pixels_differing "$work/$name-area.png" "$work/$name-blocks.png" "$work/$name-d1.png")
        [ "$n" = 0 ] || { fail "$name: at factor $f, $n pixels differ from their block"; return; }
        n=$(pixels_differing "$work/expected.png" "$work/$name-small.png" "$work/$name-d2.png")
        [ "$n" = 0 ] || { fail "$name: at factor $f, $n screen pixels differ from zefra-headless"; return; }
        echo "ok   $name: ${pw}x${ph} at ($px,$py) in ${w}x${h}, factor $f, every pixel a sharp block"
    else
        # The screen at the next whole factor, smoothed down: close to the same made
        # by ImageMagick, and clearly farther from the two ways it must not be made:
        # nearest neighbour (cells of unequal width) and the 640x480 screen smoothed
        # straight to the size (blurred text).
        local k=$((f + 1))
        bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$work/expected.png" -sample "$((k * 100))%" -filter Triangle -resize "${pw}x${ph}!" \
            -depth 8 "$work/$name-smooth.png"
        bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$work/expected.png" -sample "${pw}x${ph}!" -depth 8 "$work/$name-nearest.png"
        bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$work/expected.png" -filter Triangle -resize "${pw}x${ph}!" -depth 8 "$work/$name-blurred.png"
        rmse() { compare -metric RMSE "$work/$name-area.png" "$1" null: 2>&1 | sed 's/.*(\(.*\))/\1/'; }
        local smooth nearest blurred
        smooth=$(rmse "$work/$name-smooth.png")
        nearest=$(rmse "$work/$name-nearest.png")
        blurred=$(rmse "$work/$name-blurred.png")
        if awk -v s="$smooth" -v n="$nearest" -v b="$blurred" \
            'BEGIN { exit !(s < 0.04 && s < 0.6 * n && s < 0.8 * b) }'; then
            echo "ok   $name: ${pw}x${ph} at ($px,$py) in ${w}x${h}, drawn at $k and smoothed" \
                "(RMSE $smooth; nearest $nearest, smoothed from 640x480 $blurred)"
        else
            fail "$name: not the screen at $k smoothed down (RMSE $smooth against it," \
                "$nearest against nearest, $blurred against smoothed from 640x480)"
        fi
    fi
}

# A screenshot of the whole window, once it holds still (settled_picture leaves the
# last one, as taken, in shot.png).
shoot() {
    local name=$1
    settled_picture "$wid" "$work/$name-settled.png" || { fail "$name: the window never held still"; return 1; }
    bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$work/shot.png" -alpha off -depth 8 -define png:color-type=2 "$work/$name.png"
}

if [ "$display" = 1600x1200 ]; then
    got=$(size_of)
    [ "$got" = 1280x960 ] || fail "the window opened at $got, not twice 640x480"
    for size in 1280x960 1000x750 900x700; do
        bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool windowmove "$wid" 0 0
        bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool windowsize "$wid" "${size%x*}" "${size#*x}"
        got=$(await_size "$size")
        [ "$got" = "$size" ] || { fail "asked for $size, the window is $got"; continue; }
        shoot "window-$size" && check_picture "window-$size" "$work/window-$size.png" "${size%x*}" "${size#*x}"
    done
    # Smaller than the screen is refused, by the hint the window manager keeps.
    bounded "${WINDOW_TOOL_SECONDS:-20}" xprop -id "$wid" WM_NORMAL_HINTS | grep -q 'minimum size: 640 by 480' ||
        fail "no minimum size of 640 by 480 in WM_NORMAL_HINTS"
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool windowsize "$wid" 400 300
    sleep 1
    got=$(size_of)
    read -r gw gh <<<"${got/x/ }"
    if [ "$gw" -ge 640 ] && [ "$gh" -ge 480 ]; then
        echo "ok   asked for 400x300, the window stays $got"
    else
        fail "asked for 400x300, the window became $got"
    fi
else
    got=$(size_of)
    [ "$got" = 640x480 ] || fail "on a $display display the window opened at $got, not 640x480"
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key alt+Return
    got=$(await_size "$display")
    if [ "$got" != "$display" ]; then
        fail "full screen is $got, not $display"
    else
        shoot fullscreen && check_picture "fullscreen" "$work/fullscreen.png" "${display%x*}" "${display#*x}"
    fi
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key alt+Return
    got=$(await_size 640x480)
    [ "$got" = 640x480 ] && echo "ok   Alt+Enter again: back to 640x480" || fail "out of full screen at $got"
    shoot back && check_picture "back" "$work/back.png" 640 480
fi

# F12 and the tests see the screen itself, whatever the window's size.
snaps_before=$(find "$work" -maxdepth 1 -name 'zefra-[0-9]*.png' | wc -l)
bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key F12
sleep 0.5
snap=$(find "$work" -maxdepth 1 -name 'zefra-[0-9]*.png' | head -1)
if [ "$snaps_before" != 0 ] || [ -z "$snap" ]; then
    fail "F12 wrote no picture"
else
    [ "$(identify -format '%wx%h' "$snap")" = 640x480 ] || fail "F12 wrote $(identify -format '%wx%h' "$snap")"
    to_rgb "$snap" "$work/f12.png"
    n=$(pixels_differing "$work/expected.png" "$work/f12.png" "$work/f12d.png")
    [ "$n" = 0 ] && echo "ok   F12: the 640x480 screen itself" || fail "F12's picture differs in $n pixels"
fi

kill -TERM "$pid"
wait "$pid" 2>/dev/null
pid=
[ "$failures" -eq 0 ] || { echo "$failures failure(s) on $display"; exit 1; }
