#!/usr/bin/env bash
# The window lost from outside, and the program ended by a signal, in every screen:
# the menu, the help (F1), the parameter dialog (F2), the running animation (F3) and
# a graph (F4), under a virtual X server with a window manager (openbox). Another
# client destroying the window (xdotool windowclose) ends the program within a second
# with "Graphics error: ..." on standard output and status 1; SIGTERM and SIGINT end
# it within a second with status 0 (the window's own close), several times in each
# screen; SIGHUP ends it within a second.
#
#   window_lost.sh ZEFRA ZEFRA_HEADLESS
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
need_tools window_lost openbox
enter_xvfb window_lost "$0" "$@"

window_scratch lost
wm=
cleanup_more() { [ -n "$wm" ] && kill "$wm" 2>/dev/null; }
# The help beside the program is the build's; a copy here covers an installed one.
cp "$here/../../zefra.hlp" "$work/" 2>/dev/null

start_window_manager

# The keys that lead from the title to each screen (xdotool names).
declare -A keys=(
    [menu]="space"
    [F1]="space F1"
    [F2]="space F2"
    [F3]="space F3 space"
    [F4]="space F4 1"
)
screens=(menu F1 F2 F3 F4)

# Starts the program and leads it to SCREEN; false when it never showed its window.
reach() {
    start_window || return 1
    sleep 0.3
    local k
    for k in ${keys[$1]}; do
        timeout 5 xdotool key "$k"
        sleep 0.3
    done
}

# Waits at most a second of wall time for the program to end: true with $status and
# $elapsed_ms. (Counted on the clock, not in rounds of sleep: on a loaded machine a
# round takes longer than it says.)
gone_within_a_second() {
    local t0 now
    t0=$(date +%s%N)
    elapsed_ms=0
    while kill -0 "$pid" 2>/dev/null; do
        now=$(date +%s%N)
        elapsed_ms=$(((now - t0) / 1000000))
        [ "$elapsed_ms" -ge 1000 ] && return 1
        sleep 0.02
    done
    elapsed_ms=$((($(date +%s%N) - t0) / 1000000))
    status=0
    # (the shell's own note of a job ended by a signal is not wanted)
    { wait "$pid"; } 2>/dev/null || status=$?
    pid=
}

# One trial: SCREEN, then ACTION (close, or a signal name), then what must follow.
trial() {
    local screen=$1 action=$2 want_status=$3 want_line=$4
    local what="$action in $screen"
    if ! reach "$screen"; then
        fail "$what: the window never came"
        # Not left behind: a window of its that came later would be the next trial's.
        [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
        pid=
        return
    fi
    local target=$wid
    if [ "$action" = close ]; then
        timeout 5 xdotool windowclose "$target" 2>/dev/null
    else
        kill -"$action" "$pid"
    fi
    if ! gone_within_a_second 2>/dev/null; then
        local t0=$(date +%s%N)
        if wait_for_end; then
            fail "$what: still running a second later (it ended $(( ($(date +%s%N) - t0) / 1000000 + 1000 )) ms after)"
        else
            fail "$what: still running a second later, and ten seconds after"
            kill -KILL "$pid" 2>/dev/null
        fi
        pid=
        return
    fi
    local line
    line=$(head -1 "$work/zefra.out")
    if [ "$status" != "$want_status" ]; then
        fail "$what: status $status, not $want_status ($(tail -c 300 "$work/zefra.err"))"
    elif [ -n "$want_line" ] && [[ $line != "$want_line"* ]]; then
        fail "$what: standard output says '$line', not '$want_line...'"
    elif [ -z "$want_line" ] && [ -n "$line" ]; then
        fail "$what: standard output says '$line'"
    else
        echo "ok   $what: status $status after $elapsed_ms ms${line:+, $line}"
    fi
}

for screen in "${screens[@]}"; do
    trial "$screen" close 1 "Graphics error: "
    for _ in 1 2 3; do trial "$screen" TERM 0 ""; done
    trial "$screen" INT 0 ""
    trial "$screen" HUP 129 ""
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "every way of losing the window ends the program within a second"
