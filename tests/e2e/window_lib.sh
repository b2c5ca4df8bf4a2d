# Pictures of the real window, shared by the window tests (sourced; uses $work).

# Ends the calling script with status 77 (skipped) when a tool is missing. Call as:
# need_tools NAME [EXTRA_TOOL...]
need_tools() {
    local name=$1
    shift
    local missing=() tool
    for tool in xvfb-run xdotool xwd xwininfo convert compare identify xprop "$@"; do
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
# A search that waits for the program's window: the same bound, named by what it
# waited for.
window_search() {   # SECONDS XDOTOOL-SEARCH-ARGS...
    local seconds=$1
    shift
    bounded_for "the window of ${zefra:-the program} to appear" "$seconds" xdotool search "$@"
}

# Outside the X server: checks the tools, then runs the calling script again inside
# a virtual X server with room for the window at twice 640x480 (or of the size in
# WINDOW_XVFB_SCREEN, e.g. 1366x768x24). The server must start the script within
# WINDOW_XVFB_START_SECONDS (20) and the script end within WINDOW_TEST_SECONDS (400).
# Call as: enter_xvfb NAME "$0" "$@"
enter_xvfb() {
    local name=$1 script=$2
    shift 2
    if [ "${WINDOW_XVFB_INNER:-}" = 1 ]; then
        xvfb_started
        return 0
    fi
    need_tools "$name"
    run_in_xvfb "${WINDOW_XVFB_SCREEN:-1600x1200x24}" bash "$script" "$@"
    exit $?
}

# Inside: tells run_in_xvfb that the server started the script.
xvfb_started() {
    if [ -n "${WINDOW_XVFB_STARTED:-}" ]; then : >"$WINDOW_XVFB_STARTED"; fi
}

# Runs a command inside a new virtual X server of the size given, bounded: the status
# of the command, or 1 with a line naming xvfb-run when the server never started it.
run_in_xvfb() {   # SCREEN COMMAND...
    local screen=$1
    shift
    local started xpid status=0 start_s=${WINDOW_XVFB_START_SECONDS:-20}
    started=$(mktemp -u "${TMPDIR:-/tmp}/zefra-xvfb-started-XXXXXX")
    WINDOW_XVFB_INNER=1 WINDOW_XVFB_STARTED=$started \
        timeout -k 5 "${WINDOW_TEST_SECONDS:-400}" xvfb-run -a -s "-screen 0 $screen" "$@" &
    xpid=$!
    for _ in $(seq $((start_s * 10))); do
        [ -e "$started" ] && break
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -e "$started" ] && kill -0 "$xpid" 2>/dev/null; then
        kill -TERM "$xpid" 2>/dev/null
        wait "$xpid" 2>/dev/null
        echo "FAIL: xvfb-run gave no answer within $start_s s (waiting for: the virtual X server to start the test)"
        return 1
    fi
    wait "$xpid" || status=$?
    rm -f "$started"
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        echo "FAIL: xvfb-run gave no answer within ${WINDOW_TEST_SECONDS:-400} s (waiting for: the test inside it to end)"
        return 1
    fi
    return "$status"
}

# Waits for the program's window while the program runs: its id, or nothing when the
# program ended first or no window came within WINDOW_FIND_SECONDS (60 s: the first
# start on a fresh machine, beside the rest of the suite, fills the graphics
# driver's caches first). Call as: find_window PID
find_window() {
    local pid=$1 wid start=$SECONDS limit=${WINDOW_FIND_SECONDS:-60}
    while [ $((SECONDS - start)) -lt "$limit" ]; do
        wid=$(xdotool search --onlyvisible --name '^ZEFRA 1\.3' 2>/dev/null | head -1)
        [ -n "$wid" ] && { echo "$wid"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    window_not_found "$pid" "$limit" >&2
    return 1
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
# in $work/zefra.out and zefra.err; waits for its window and focuses it. Sets $pid and
# $wid; false when no window came within 15 s.
start_window() {
    (cd "$work" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" \
        "$zefra" >"$work/zefra.out" 2>"$work/zefra.err" </dev/null) &
    pid=$!
    wid=$(window_search 15 --sync --onlyvisible --name '^ZEFRA 1\.3$' 2>/dev/null | head -1)
    [ -n "$wid" ] || return 1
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

# Starts openbox and waits up to 10 s for it to take the screen; sets $wm. A window
# manager that never does ends the test with a line naming it.
start_window_manager() {
    timeout -k 2 "${WINDOW_TEST_SECONDS:-400}" openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        bounded "${WINDOW_TOOL_SECONDS:-20}" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "FAIL: openbox gave no answer within 10 s (waiting for: the window manager to take the screen)"
    exit 1
}
