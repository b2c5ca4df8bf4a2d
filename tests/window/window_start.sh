#!/usr/bin/env bash
# Starting the real window under a virtual X server: with the default renderer, with
# SDL_RENDER_DRIVER=opengl, and under address-space limits (ulimit -v). A start
# either works (the window shows the main screen exactly as zefra-headless draws it,
# and Esc s ends the program with status 0) or fails with "Graphics error: ..." on
# standard output and status 1: never a signal, never an exit without that line.
# The limits near the edge are counted from this build's own footprint, measured
# first: the smallest limit at which the program reaches main at all. Below it the
# loader cannot map the libraries and ends it with 127 before it can say anything
# (a Release build links other libraries than a Debug one, and needs more or less).
#
#   window_start.sh ZEFRA ZEFRA_HEADLESS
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
enter_xvfb window_start "$0" "$@"

window_scratch start

(cd "$work" && "$headless" Space snap:h-main.png >/dev/null 2>&1 </dev/null)
[ -f "$work/h-main.png" ] || { echo "FAIL: zefra-headless wrote no h-main.png"; exit 1; }
expected_picture "$work/h-main.png" "$work/e-main.png"

# Mesa's OpenGL in the process: its software rasteriser and what it loads.
uses_opengl() { grep -qE 'swrast_dri|libGLX_mesa|libLLVM|libgallium' "/proc/$1/maps" 2>/dev/null; }

# Whether the program reaches its main under a limit of KB kilobytes: --help, which
# main answers first thing, ends any way but the loader's (127, and its line on
# standard error).
reaches_main() {   # KB
    local status=0
    bounded_for "zefra --help under ulimit -v $1" 20 bash -c 'ulimit -v "$1" && exec "$2" --help' \
        _ "$1" "$zefra" >"$work/floor.out" 2>"$work/floor.err" </dev/null || status=$?
    ! { [ "$status" = 127 ] && grep -q "error while loading shared libraries" "$work/floor.err"; }
}
# The smallest such limit, to within 256 KB, by bisection between nothing and 1 GB.
main_floor_kb() {
    local lo=0 hi=$((1024 * 1024)) mid
    reaches_main "$hi" || { echo "FAIL: $zefra does not reach main even under ulimit -v 1 GB: $(head -c 300 "$work/floor.err")" >&2; return 1; }
    while [ $((hi - lo)) -gt 256 ]; do
        mid=$(((lo + hi) / 2))
        if reaches_main "$mid"; then hi=$mid; else lo=$mid; fi
    done
    echo "$hi"
}

# Ends the program if it is still there: a start that failed must leave no window on
# the display for the next one to be taken for.
stop_program() {
    [ -n "${pid:-}" ] || return 0
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}
# Whether the program ends by itself within SECONDS with status 1 and the graphics
# error or the heap's line: its own end at the edge of what starts. A driver that
# never comes back is ended by the program after 20 s (driver_guard), hence the room.
ends_by_itself() {   # SECONDS
    local i
    for ((i = 0; i < $1 * 10; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && return 1
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" = 1 ] && [[ $(head -1 "$work/out") == "Graphics error: "* ||
                            $(head -1 "$work/out") == "Error: not enough heap space"* ]]
}

# One start. KB empty: no limit. RENDERER empty: the default. MUST_RUN 1: a start
# that fails is a failure too. Prints one line, "ran" or "refused", for the caller.
start_once() {
    local kb=$1 renderer=$2 must_run=$3
    local what="${renderer:-default renderer}${kb:+, ulimit -v $kb KB}"
    local out="$work/out" err="$work/err"
    (
        cd "$work" || exit 9
        [ -n "$kb" ] && ulimit -v "$kb"
        [ -n "$renderer" ] && export SDL_RENDER_DRIVER="$renderer"
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec "$zefra" >"$out" 2>"$err" </dev/null
    ) &
    pid=$!
    local wid status=0
    wid=$(find_window "$pid" "$out" "$err")
    if [ -z "$wid" ]; then
        if kill -0 "$pid" 2>/dev/null; then
            fail "$what: neither a window nor an end within ${WINDOW_FIND_SECONDS:-60} s"
            stop_program
            return
        fi
        wait "$pid" || status=$?
        pid=
        local line
        line=$(head -1 "$out")
        if [ "$status" = 1 ] && [[ $line == "Graphics error: "* ]]; then
            [ "$must_run" = 1 ] && fail "$what: refused to start: $line" || echo "ok   $what: status 1, $line"
        else
            fail "$what: ended with status $status without the graphics error ('$line'; $(head -c 300 "$err"))"
        fi
        return
    fi

    local gl=software
    uses_opengl "$pid" && gl=OpenGL
    if [ -z "$renderer" ] && [ "$gl" = OpenGL ]; then
        fail "$what: Mesa's OpenGL is loaded although nothing asked for it"
    elif [ "$renderer" = opengl ] && [ "$gl" != OpenGL ] && [ "$must_run" = 1 ]; then
        fail "$what: SDL_RENDER_DRIVER=opengl, yet no OpenGL in the process"
    fi
    focus_window "$wid"
    sleep 0.3
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key space
    if ! settled_picture "$wid" "$work/w-main.png"; then
        # At the edge of what starts, the driver may fail after the window came: that
        # too must be the graphics error, or the program's own end for want of memory.
        if [ "$must_run" = 0 ] && ends_by_itself 30; then
            echo "ok   $what: a window, then status 1, $(head -1 "$out")"
            return
        fi
        fail "$what: the window never held still"
        stop_program
        return
    else
        local n
        n=$(pixels_differing "$work/e-main.png" "$work/w-main.png" "$work/d-main.png")
        if [ "$n" != 0 ]; then
            # A driver stuck before its first picture leaves the window unpainted.
            if [ "$must_run" = 0 ] && ends_by_itself 30; then
                echo "ok   $what: a window, unpainted, then status 1, $(head -1 "$out")"
                return
            fi
            fail "$what: the main screen differs from zefra-headless in $n pixels"
            stop_program
            return
        fi
    fi
    bounded "${WINDOW_TOOL_SECONDS:-20}" xdotool key --delay 150 Escape s
    if ! wait_for_end; then
        fail "$what: Esc s did not end the program"
        stop_program
        return
    fi
    if [ "$status" = 0 ] && ! grep -q "Graphics error" "$out"; then
        echo "ok   $what: ran on $gl, main screen = zefra-headless, status 0"
    else
        fail "$what: ended with status $status ($(head -c 200 "$out") $(tail -c 300 "$err"))"
    fi
}

floor=$(main_floor_kb) || exit 1
echo "this build reaches main from ulimit -v $floor KB ($((floor / 1024)) MB) up"

# Both renderers without a limit, and the default one within every limit from 64 MB
# (or 40 MB above the floor, where that is more) up, must run.
start_once "" "" 1
start_once "" opengl 1
roomy=$((64 * 1024))
[ $((floor + 40 * 1024)) -gt "$roomy" ] && roomy=$((floor + 40 * 1024))
for kb in "$roomy" $((256 * 1024)) $((1024 * 1024)); do
    [ "$kb" -ge "$roomy" ] && start_once "$kb" "" 1
done
# OpenGL under a limit, and both from just above the floor up, at the edge of what
# starts at all: whatever comes, it is a window or the program's own end. The first
# megabyte above the floor is left out: there libX11, started inside SDL's video
# start, takes the result of an allocation that failed for a string (strlen in
# _XlcResolveLocaleName) and the process ends with SIGSEGV before anything can be said.
for kb in "$roomy" $((256 * 1024)) $((1024 * 1024)); do start_once "$kb" opengl 0; done
for extra_mb in 1 2 4 8 24 104; do
    start_once $((floor + extra_mb * 1024)) "" 0
    start_once $((floor + extra_mb * 1024)) opengl 0
done
start_once $((2048 * 1024)) "" 0
start_once $((2048 * 1024)) opengl 0

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "every start ran or ended with the graphics error"
