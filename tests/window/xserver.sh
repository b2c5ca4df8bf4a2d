#!/usr/bin/env bash
# A virtual X server of the test's own: the server picks its display number itself
# (-displayfd: it takes the first number whose lock and socket it can create, and
# writes it back only then), admits only the holder of a fresh cookie, listens on no
# TCP port, and is ended, it and nothing else, when the test is done. Nothing here
# picks a number by looking at lock files first: ctest starts many of these at once.
#
# As a command:
#   tests/window/xserver.sh [--screen WxHxD] COMMAND [ARG...]
# runs COMMAND with DISPLAY and XAUTHORITY of a new server (screen 1600x1200x24 by
# default) and ends with COMMAND's status; 1 with a line naming Xvfb when the server
# does not answer within XSERVER_START_SECONDS (20).
#
# Sourced: xserver_start SCREEN exports DISPLAY, XAUTHORITY and XSERVER_PID (the
# process that holds the server; false with the same
# line when it fails); xserver_stop ends the server and removes its files. The server
# lives at most XSERVER_LIFE_SECONDS (1800), whatever becomes of the script.

xserver_pid=
xserver_dir=

xserver_start() {   # SCREEN
    local screen=$1 limit=${XSERVER_START_SECONDS:-20} cookie display= waited=0
    if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
        echo "FAIL: Xvfb and xauth are needed (Debian: xvfb xauth)"
        return 1
    fi
    xserver_dir=$(mktemp -d "${TMPDIR:-/tmp}/zefra-x-XXXXXX") || return 1
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie of its file whatever display the entry names; the
    # client looks for its own display's, written once the number is known.
    xauth -q -f "$xserver_dir/server" add :0 . "$cookie" 2>/dev/null
    timeout -k 5 "${XSERVER_LIFE_SECONDS:-1800}" Xvfb -displayfd 3 -auth "$xserver_dir/server" \
        -nolisten tcp -noreset -screen 0 "$screen" 3>"$xserver_dir/display" \
        >"$xserver_dir/log" 2>&1 </dev/null &
    xserver_pid=$!
    # The number comes on a line of its own once the server accepts connections.
    while [ $((waited / 10)) -lt "$limit" ]; do
        display=$(sed -n '1{/^[0-9][0-9]*$/p}' "$xserver_dir/display" 2>/dev/null)
        [ -n "$display" ] && [ "$(wc -l <"$xserver_dir/display")" -ge 1 ] && break
        display=
        kill -0 "$xserver_pid" 2>/dev/null || break
        sleep 0.1
        waited=$((waited + 1))
    done
    if [ -z "$display" ]; then
        if kill -0 "$xserver_pid" 2>/dev/null; then
            echo "FAIL: Xvfb gave no answer within $limit s (waiting for: the virtual X server to take a display)"
        else
            echo "FAIL: Xvfb ended before it took a display: $(tail -n 3 "$xserver_dir/log" | tr '\n' ' ')"
        fi
        xserver_stop
        return 1
    fi
    xauth -q -f "$xserver_dir/client" add ":$display" . "$cookie" 2>/dev/null
    export DISPLAY=":$display" XAUTHORITY="$xserver_dir/client" XSERVER_PID=$xserver_pid
    # It answers a client with the cookie before anyone is told its number.
    local started=$SECONDS status
    while :; do
        status=0
        timeout -k 1 10 xwininfo -root >/dev/null 2>&1 || status=$?
        [ "$status" = 0 ] && return 0
        if [ "$status" = 124 ] || [ "$status" = 137 ]; then
            echo "FAIL: xwininfo gave no answer within 10 s (waiting for: Xvfb on :$display to answer a client)"
            xserver_stop
            return 1
        fi
        kill -0 "$xserver_pid" 2>/dev/null || break
        [ $((SECONDS - started)) -ge "$limit" ] && break
        sleep 0.2
    done
    echo "FAIL: Xvfb gave no answer within $limit s (waiting for: display :$display to answer a client)"
    xserver_stop
    return 1
}

xserver_stop() {
    if [ -n "$xserver_pid" ]; then
        kill -TERM "$xserver_pid" 2>/dev/null
        wait "$xserver_pid" 2>/dev/null
        xserver_pid=
    fi
    [ -n "$xserver_dir" ] && rm -rf "$xserver_dir"
    xserver_dir=
    return 0
}

# Runs COMMAND inside a new server of the size given; the command's status.
xserver_run() {   # SCREEN COMMAND...
    local screen=$1 status=0
    shift
    xserver_start "$screen" || return 1
    trap 'xserver_stop; exit 143' TERM
    trap 'xserver_stop; exit 130' INT
    "$@" || status=$?
    trap - TERM INT
    xserver_stop
    return "$status"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -uo pipefail
    # shellcheck source=../support/test_group.sh
    source "$(dirname "$0")/../support/test_group.sh"
    test_group "$0" "$@"
    screen=1600x1200x24
    if [ "${1:-}" = --screen ]; then
        screen=${2:?--screen takes WxHxD}
        shift 2
    fi
    if [ $# -eq 0 ]; then
        echo "usage: $0 [--screen WxHxD] COMMAND [ARG...]" >&2
        exit 2
    fi
    xserver_run "$screen" "$@"
    exit $?
fi
