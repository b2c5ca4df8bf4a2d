#!/usr/bin/env bash
# The real window under a virtual X server, driven like a person: keys typed with
# xdotool, the window photographed, scaled back to 640x480 and compared pixel for
# pixel with what zefra-headless draws for the same keys.
#
#   window_xvfb.sh ZEFRA ZEFRA_HEADLESS
#
# Each case is "name|xdotool keys|zefra-headless tokens[|options of both]" (the same
# keys in both spellings; the options, such as --lang en, go to both programs). The built-in cases run unless WINDOW_KEYS is set, in which case one
# case runs: WINDOW_KEYS (xdotool names, e.g. "space F4 1") and HEADLESS_TOKENS
# (e.g. "Space F4 1"). WINDOW_CASE names it (default "custom").
#
# Besides the pictures: F12 writes a screenshot file equal to the screen and names
# it in the title and on standard error, a wider window still shows the same picture, the window's end (SDL_QUIT) gives status 0,
# and the idle CPU at a blocking getch is measured (reported, never failed).
#
# Exit status: 0 all equal, 1 a difference or a failure, 77 (skipped) when a tool is
# missing.
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

# shellcheck source=window_lib.sh
source "$here/window_lib.sh"
window_programs "$@"
enter_xvfb window_xvfb "$0" "$@"

# ---- inside ------------------------------------------------------------------------
if [ -n "${WINDOW_KEYS:-}" ]; then
    cases=("${WINDOW_CASE:-custom}|$WINDOW_KEYS|${HEADLESS_TOKENS:?HEADLESS_TOKENS goes with WINDOW_KEYS}")
else
    cases=(
        "title-to-main|space|Space"
        "graph-xt|space F4 1|Space F4 1"
        "graph-cursor|space F4 1 Right Next Next Prior Left End|Space F4 1 Right PgDn PgDn PgUp Left End"
        "help-text|space F1|Space F1"
        "parameters|space F2 Down Return 2 period 5 Return|Space F2 Down Enter 2 . 5 Enter"
        "english-parameters|space F2 Down Return 2 comma 5 Return|Space F2 Down Enter 2 , 5 Enter|--lang en"
    )
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-window-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
program_pid=

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

stop_program() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill -KILL "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    fi
    program_pid=
}

# The pictures of every case, for a look: WINDOW_XVFB_KEEP=DIR.
keep_pictures() {
    local name=$1 dir=$2
    if [ -n "${WINDOW_XVFB_KEEP:-}" ]; then
        mkdir -p "$WINDOW_XVFB_KEEP/$name" && cp "$dir"/*.png "$WINDOW_XVFB_KEEP/$name/"
        echo "   pictures kept in $WINDOW_XVFB_KEEP/$name"
    fi
}

run_case() {
    local name=$1 keys=$2 tokens=$3 options=${4:-}
    local dir="$work/$name"
    mkdir -p "$dir"
    cp "$source_dir/zefra.hlp" "$dir/" 2>/dev/null
    echo "== $name: keys '$keys'"

    # shellcheck disable=SC2086  # the tokens are a word list
    (cd "$dir" && "$headless" $options $tokens "snap:$dir/headless.png" >/dev/null 2>"$dir/headless.err" </dev/null)
    if [ ! -f "$dir/headless.png" ]; then
        fail "$name: zefra-headless wrote no snapshot ($(head -c 300 "$dir/headless.err"))"
        return
    fi
    expected_picture "$dir/headless.png" "$dir/expected.png"

    # In a sanitizer build, what is still allocated at the end belongs to the display
    # libraries (D-Bus, the GL driver, unloaded before the report and so past naming
    # in a suppression). The backend's own memory is leak-checked by test_sdl_backend.
    (cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        exec "$zefra" $options >"$dir/zefra.out" 2>"$dir/zefra.err" </dev/null) &
    program_pid=$!
    local wid
    wid=$(find_window "$program_pid" "$dir/zefra.out" "$dir/zefra.err")
    if [ -z "$wid" ]; then
        fail "$name: no window titled 'ZEFRA 1.3' ($(head -c 300 "$dir/zefra.out") $(head -c 300 "$dir/zefra.err"))"
        stop_program
        return
    fi
    local geometry
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
    echo "   window $wid, $geometry"

    # Keys through XTEST to the focused window, as a keyboard types them.
    focus_window "$wid"
    sleep 0.5
    # shellcheck disable=SC2086
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key --delay 150 $keys

    if ! settled_picture "$wid" "$dir/window.png"; then
        fail "$name: the window never held still"
        stop_program
        return
    fi
    local n
    n=$(pixels_differing "$dir/expected.png" "$dir/window.png" "$dir/diff.png")
    if [ "$n" = 0 ]; then
        echo "   window = zefra-headless (640x480, every pixel)"
    else
        fail "$name: $n pixels differ from zefra-headless"
    fi

    # The program sits at a blocking getch: what does waiting cost?
    local t0 t1 hz
    hz=$(getconf CLK_TCK)
    t0=$(cpu_ticks "$program_pid")
    sleep 3
    t1=$(cpu_ticks "$program_pid")
    awk -v d=$((t1 - t0)) -v hz="$hz" \
        'BEGIN { printf "   idle CPU at getch: %d ticks in 3 s = %.1f%% of one core\n", d, 100 * d / (3 * hz) }'

    if [ "$name" = title-to-main ] || [ "$name" = english-parameters ] || [ -n "${WINDOW_KEYS:-}" ]; then
        local saved=salvato
        [ "$options" = "--lang en" ] && saved=saved
        window_extras "$name" "$wid" "$dir" "$saved"
    fi
    [ "$name" = graph-xt ] && graph_table "$name" "$dir"

    # The window's end: SDL turns the termination request into its quit event, the
    # same as the close button.
    kill -TERM "$program_pid"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=
    [ "$status" = 0 ] ||
        fail "$name: the program ended with status $status when its window closed ($(tail -c 400 "$dir/zefra.err"))"
    keep_pictures "$name" "$dir"
}

# F12 on a graph: the table of its samples beside the picture, under the same name,
# the one the runner's csv: writes for the same set (the defaults).
graph_table() {
    local name=$1 dir=$2
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key F12
    sleep 1
    local snap table
    snap=$(find "$dir" -maxdepth 1 -name 'zefra-[0-9]*-[0-9]*.png' | head -1)
    table=${snap%.png}.csv
    timeout 20 "$headless" Space "csv:$dir/runner.csv" </dev/null >/dev/null 2>&1
    if [ -n "$snap" ] && cmp -s "$table" "$dir/runner.csv"; then
        echo "   F12 wrote $(basename "$table") beside the picture, the runner's table"
        grep -qxF "zefra: table saved in $table" "$dir/zefra.err" ||
            fail "$name: standard error does not name $table"
    else
        fail "$name: F12 on the graph wrote no table equal to the runner's (${table:-no picture})"
    fi
}

# F12 and a resized window, against the window's own picture of the screen the
# case ends on.
window_extras() {
    local name=$1 wid=$2 dir=$3 saved=${4:-salvato}
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key F12
    sleep 1
    local snap
    snap=$(find "$dir" -maxdepth 1 -name 'zefra-[0-9]*-[0-9]*.png' | head -1)
    if [ -z "$snap" ]; then
        fail "$name: F12 wrote no zefra-DATE-TIME.png"
    else
        to_rgb "$snap" "$dir/f12.png"
        local n
        n=$(pixels_differing "$dir/window.png" "$dir/f12.png" "$dir/f12diff.png")
        if [ "$n" = 0 ]; then
            echo "   F12 wrote $(basename "$snap"), equal to the screen"
        else
            fail "$name: the F12 picture differs from the screen in $n pixels"
        fi
        # The name in the title for three seconds, the full path on standard error.
        local title
        title=$(window_title "$wid")
        [ "$title" = "ZEFRA 1.3 — $saved $(basename "$snap")" ] ||
            fail "$name: after F12 the title is '$title'"
        grep -qxF "zefra: screen saved in $snap" "$dir/zefra.err" ||
            fail "$name: standard error does not name $snap ($(tail -c 300 "$dir/zefra.err"))"
        # The picture carries the set it shows (the defaults here): the runner opens it.
        timeout 20 "$headless" --params "$snap" </dev/null >/dev/null 2>"$dir/params.err" ||
            fail "$name: --params cannot open the F12 picture ($(head -c 300 "$dir/params.err"))"
        [ -e "${snap%.png}.csv" ] && fail "$name: F12 off a graph wrote a table"
        local back=
        for _ in $(seq 40); do
            [ "$(window_title "$wid")" = "ZEFRA 1.3" ] && { back=1; break; }
            sleep 0.1
        done
        [ -n "$back" ] && echo "   the title named it, then went back to 'ZEFRA 1.3'" ||
            fail "$name: the title did not go back to 'ZEFRA 1.3' ($(window_title "$wid"))"
    fi

    # Larger and wider, with room for factor 2 only: the picture stays at factor 2,
    # centred between black bars. Moved to the corner first so that the whole window
    # is on the 1600x1200 screen.
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool windowmove "$wid" 0 0
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool windowsize "$wid" 1500 960
    sleep 1
    local geometry
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
    if settled_picture "$wid" "$dir/resized.png"; then
        local n
        n=$(pixels_differing "$dir/window.png" "$dir/resized.png" "$dir/resizeddiff.png")
        if [ "$n" = 0 ]; then
            echo "   resized to $geometry: the same picture, centred"
        else
            fail "$name: resized to $geometry, $n pixels differ"
        fi
    else
        fail "$name: the resized window never held still"
    fi
}

for c in "${cases[@]}"; do
    IFS='|' read -r name keys tokens options <<<"$c"
    run_case "$name" "$keys" "$tokens" "$options"
    stop_program
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all window pictures equal zefra-headless"
