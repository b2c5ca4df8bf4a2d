# Pictures of the real window, shared by the window tests (sourced; uses $work).

# Ends the calling script with status 77 (skipped) when a tool is missing. Call as:
# need_tools NAME [EXTRA_TOOL...]
need_tools() {
    local name=$1
    shift
    local missing=() tool
    for tool in Xvfb xauth xdotool xwd xwininfo convert compare identify xprop "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "SKIP: $name needs ${missing[*]} (Debian: xvfb xauth xdotool x11-apps imagemagick x11-utils openbox)"
        exit 77
    fi
}

# ---- every outside program has a bound ---------------------------------------------
# A tool that does not answer within WINDOW_TOOL_SECONDS (default 20) ends the whole
# test at once, with status 1 and a line naming the tool and what it was asked: a
# test never hangs on a screenshot, a window search or a conversion.
# The line goes to the test's own output, saved here: the call's output may be
# captured or thrown away.
window_test_pid=$$
exec {window_test_out}>&1
trap 'exit 1' USR1
bounded() {   # SECONDS TOOL ARGS...
    bounded_for "" "$@"
}
bounded_for() {   # WHAT SECONDS TOOL ARGS...: WHAT says what the call waits for
    local what=$1 seconds=$2 tool=$3 status=0
    shift 3
    timeout -k 2 "$seconds" "$tool" "$@" || status=$?
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        local line="FAIL: $tool gave no answer within $seconds s (waiting for: ${what:-$tool $*})"
        echo "$line" >&"$window_test_out"
        kill -USR1 "$window_test_pid" 2>/dev/null
        exit 1
    fi
    return "$status"
}
for _tool in xdotool xwd xwininfo convert compare identify xprop python3; do
    eval "$_tool() { bounded \"\${WINDOW_TOOL_SECONDS:-20}\" $_tool \"\$@\"; }"
done
unset _tool
# Outside the X server: checks the tools, then runs the calling script again inside
# a virtual X server of its own (tests/window/xserver.sh) with room for the window at
# twice 640x480 (or of the size in WINDOW_XVFB_SCREEN, e.g. 1366x768x24). The server
# must answer within WINDOW_XVFB_START_SECONDS (20) and the script end within
# WINDOW_TEST_SECONDS (400). Call as: enter_xvfb NAME "$0" "$@"
enter_xvfb() {
    local name=$1 script=$2
    shift 2
    [ "${WINDOW_XVFB_INNER:-}" = 1 ] && return 0
    need_tools "$name"
    run_in_xvfb "${WINDOW_XVFB_SCREEN:-1600x1200x24}" bash "$script" "$@"
    exit $?
}

# shellcheck source=xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/xserver.sh"

# Runs a command inside a new virtual X server of the size given, bounded: the status
# of the command, or 1 with a line naming Xvfb when the server never answered.
# In a subshell: DISPLAY and XAUTHORITY stay the command's.
run_in_xvfb() (   # SCREEN COMMAND...
    screen=$1 status=0
    shift
    XSERVER_START_SECONDS=${WINDOW_XVFB_START_SECONDS:-20} \
        XSERVER_LIFE_SECONDS=$((${WINDOW_TEST_SECONDS:-400} + 60)) xserver_start "$screen" || exit 1
    trap 'xserver_stop' EXIT
    WINDOW_XVFB_INNER=1 timeout -k 5 "${WINDOW_TEST_SECONDS:-400}" "$@" || status=$?
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        echo "FAIL: the test gave no answer within ${WINDOW_TEST_SECONDS:-400} s (waiting for: the test inside its X server to end)"
        exit 1
    fi
    exit "$status"
)

# The one wait for the program's window, for every window test: its id, as soon as
# it is mapped and viewable. When the program ends first or no window comes within
# WINDOW_FIND_SECONDS (60 s: the first start on a fresh machine, beside the rest of
# the suite, fills the graphics driver's caches first), nothing is printed on
# standard output and find_window is false; when the time ran out, a line "FAIL: no
# window ..." goes to standard error with where the program's threads wait and what it
# wrote on both outputs (OUT, ERR: its files, when given).
# Call as: wid=$(find_window PID [OUT ERR])
find_window() {
    local pid=$1 out=${2:-} err=${3:-} wid start=$SECONDS limit=${WINDOW_FIND_SECONDS:-60}
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        wid=$(xdotool search --onlyvisible --name '^ZEFRA 1\.3' 2>/dev/null | head -1)
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1   # ended: the caller says whether that is a failure
        sleep 0.1
    done
    echo "FAIL: no window of ${zefra:-the program} within $limit s" >&2
    window_not_found "$pid" "$limit" >&2
    window_outputs "$out" "$err" >&2
    return 1
}

# The program's two outputs, for a failure's message: at most 20 lines of each.
window_outputs() {   # OUT ERR
    local f name
    for f in "$1" "$2"; do
        [ -n "$f" ] || continue
        [ "$f" = "$1" ] && name="standard output" || name="standard error"
        if [ -s "$f" ]; then
            echo "   its $name:"
            head -n 20 "$f" | sed 's/^/   | /'
        else
            echo "   its $name: (empty)"
        fi
    done
}

# What a program that showed no window was doing, for the failure's message: its
# windows that are not viewable, and where each of its threads waits.
window_not_found() {
    local pid=$1 limit=$2 id
    echo "   after $limit s the program (pid $pid) still runs and shows no window"
    for id in $(xdotool search --name '^ZEFRA' 2>/dev/null); do
        echo "   window $id: $(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: *//p')"
    done
    local t
    for t in /proc/"$pid"/task/*; do
        [ -r "$t/wchan" ] && echo "   thread $(cat "$t/comm" 2>/dev/null) waits in $(cat "$t/wchan" 2>/dev/null)"
    done
}

# The window's title as the window manager reads it (UTF-8).
window_title() {
    bounded "${WINDOW_TOOL_SECONDS:-20}" xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# Window pictures as plain 8-bit RGB, the form both sides are compared in.
to_rgb() { convert "$1" -alpha off -depth 8 -define png:color-type=2 "$2"; }

# Photographs the window and scales it back to 640x480: the picture sits centred
# at an integer factor inside whatever size the window has. The picture is cut from
# the whole screen's, which the server gives at once whatever became of the window.
window_picture() {
    local wid=$1 out=$2 shot="$work/shot.png" info x y w h
    info=$(xwininfo -id "$wid" 2>/dev/null) || return 1
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    [[ $x =~ ^-?[0-9]+$ && $y =~ ^-?[0-9]+$ && $w =~ ^[0-9]+$ && $h =~ ^[0-9]+$ ]] || return 1
    bounded "${WINDOW_TOOL_SECONDS:-20}" xwd -root -silent >"$work/root.xwd" 2>/dev/null || return 1
    bounded "${WINDOW_TOOL_SECONDS:-20}" convert "xwd:$work/root.xwd" -crop "${w}x${h}+${x}+${y}" +repage "$shot" 2>/dev/null || return 1
    local f=$((w / 640))
    [ $((h / 480)) -lt $f ] && f=$((h / 480))
    [ $f -ge 1 ] || return 1
    local cw=$((640 * f)) ch=$((480 * f))
    bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$shot" -crop "${cw}x${ch}+$(((w - cw) / 2))+$(((h - ch) / 2))" +repage \
        -sample 640x480 -alpha off -depth 8 -define png:color-type=2 "$out"
}

# Different pixels between two RGB pictures; 0 when equal.
pixels_differing() {
    local n
    n=$(compare -metric AE "$1" "$2" "$3" 2>&1 >/dev/null) || true
    n=${n%% *}
    [[ $n =~ ^[0-9]+$ ]] && echo "$n" || echo 999999
}

# Waits until two pictures taken 0.3 s apart are equal: the program has finished
# drawing and waits for a key.
settled_picture() {
    local wid=$1 out=$2 prev="$work/prev.png"
    window_picture "$wid" "$prev" || return 1
    for _ in $(seq 40); do
        sleep 0.3
        window_picture "$wid" "$out" || return 1
        [ "$(pixels_differing "$prev" "$out" "$work/null.png")" = 0 ] && return 0
        cp "$out" "$prev"
    done
    return 1
}

# utime + stime of a process (all its threads), in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The headless screen in the window's form: the 640x400 text screen sits between
# black bands 40 rows high.
expected_picture() {
    local png=$1 out=$2
    local h
    h=$(identify -format '%h' "$png")
    if [ "$h" = 400 ]; then
        bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$png" -background black -gravity center -extent 640x480 -alpha off -depth 8 \
            -define png:color-type=2 "$out"
    else
        to_rgb "$png" "$out"
    fi
}


# The two programs every window test takes, as absolute paths: $zefra, $headless.
window_programs() {
    if [ $# -ne 2 ]; then
        echo "usage: $0 ZEFRA ZEFRA_HEADLESS" >&2
        exit 2
    fi
    zefra=$(readlink -f "$1")
    headless=$(readlink -f "$2")
}

# A scratch folder $work for the test NAME. At the end the program ($pid) is killed if
# it still runs, cleanup_more runs when the script defines it, the pictures go to
# $WINDOW_XVFB_KEEP when that is set, and the folder goes. fail() counts failures.
window_scratch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-$1-XXXXXX")
    pid=
    failures=0
    trap window_cleanup EXIT
}
window_cleanup() {
    [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
    declare -F cleanup_more >/dev/null && cleanup_more
    if [ -n "${WINDOW_XVFB_KEEP:-}" ]; then
        mkdir -p "$WINDOW_XVFB_KEEP" && cp "$work"/*.png "$WINDOW_XVFB_KEEP"/ 2>/dev/null
    fi
    rm -rf "$work"
}
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Starts $zefra in $work with the extra environment given (NAME=VALUE ...), its output
# in $work/zefra.out and zefra.err; waits for its window (find_window) and focuses
# it. Sets $pid and $wid; false, with find_window's lines on standard error, when no
# window came.
start_window() {
    (cd "$work" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" \
        "$zefra" >"$work/zefra.out" 2>"$work/zefra.err" </dev/null) &
    pid=$!
    wid=$(find_window "$pid" "$work/zefra.out" "$work/zefra.err")
    if [ -z "$wid" ]; then
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: no window: $zefra ended without showing one"
            window_outputs "$work/zefra.out" "$work/zefra.err"
        fi
        return 1
    fi
    focus_window "$wid"
}

# Pixels that differ inside a rectangle (GEOMETRY, e.g. 80x30+340+445) of two pictures.
region_differing() {
    bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$1" -crop "$3" +repage "$work/ra.png"
    bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$2" -crop "$3" +repage "$work/rb.png"
    pixels_differing "$work/ra.png" "$work/rb.png" "$work/rd.png"
}

# Waits up to 10 s for the program ($pid) to end and sets $status to its exit status;
# false (and $pid left set, for the clean-up to kill) when it is still running.
wait_for_end() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 1
    status=0
    wait "$pid" || status=$?
    pid=
}

# Gives the window the keyboard: waits up to 5 s for the server to say so, then asks
# once more without waiting (a window manager may have given it already).
focus_window() {
    timeout -k 2 5 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# Starts openbox and waits until it has finished starting (its --startup command
# runs then), at most WINDOW_WM_SECONDS (30); sets $wm. A window mapped before that
# can be lost: openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK)
# before it manages new windows, and a map request that comes in between is never
# answered, so the program waits for its window for ever. A window manager that never
# finishes ends the test with a line naming it.
start_window_manager() {
    local ready limit=${WINDOW_WM_SECONDS:-30} started=$SECONDS
    ready=$(mktemp -u "${TMPDIR:-/tmp}/zefra-wm-ready-XXXXXX")
    timeout -k 2 "${WINDOW_TEST_SECONDS:-400}" openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
    wm=$!
    while [ $((SECONDS - started)) -lt "$limit" ]; do
        if [ -e "$ready" ]; then
            rm -f "$ready"
            return 0
        fi
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$ready"
    echo "FAIL: openbox gave no answer within $limit s (waiting for: the window manager to finish starting)"
    exit 1
}
