# A test script and every program it starts, in a process group of their own that
# ends with the test, and a temporary folder of their own that goes with it (sourced).
#
# At the top of a test script, before it starts anything:
#   source .../tests/support/test_group.sh
#   test_group "$0" "$@"
# The first call runs the script again as the leader of a new process group, with
# TMPDIR a fresh folder inside the caller's, and waits for it; inside (ZEFRA_TEST_GROUP
# set) it returns at once. However the script ends, the group is ended with it:
# - the script's own end: whatever it left running (an X server, a browser's helper
#   that went to the background, the program under test) gets TERM, then KILL;
# - INT or TERM to the test (Ctrl-C, a runner that stops it): the same, at once;
# - the test killed outright (ctest kills a test's process tree with KILL at its
#   TIMEOUT and at --stop-time, and no trap runs): a guard outside that tree, which
#   holds the only reader of a pipe the test holds the writer of, sees the pipe close
#   and ends the group and removes the folder.
# A script that leaves anything in its folder fails, naming what; with
# ZEFRA_TEST_KEEP=1 the folder stays and its place is printed.
#
# Seconds between TERM and KILL for what is left in the group.
test_group_grace=${ZEFRA_TEST_GROUP_GRACE:-3}

# Ends every process of group $1: TERM, up to the grace for them to go, then KILL.
test_group_end() {
    local group=$1 tenths=0
    kill -TERM -- "-$group" 2>/dev/null || return 0
    while kill -0 -- "-$group" 2>/dev/null && [ "$tenths" -lt $((test_group_grace * 10)) ]; do
        sleep 0.1
        tenths=$((tenths + 1))
    done
    kill -KILL -- "-$group" 2>/dev/null
    return 0
}

test_group() {
    [ -n "${ZEFRA_TEST_GROUP:-}" ] && return 0
    local script=$1
    shift
    test_group_tmp=$(mktemp -d "${TMPDIR:-/tmp}/zefra-group-XXXXXX") || {
        echo "FAIL: no temporary folder in ${TMPDIR:-/tmp}"
        exit 1
    }
    # The sound system's client makes its runtime folder in TMPDIR where the session
    # has none (pulse-XXXX, a fresh machine's CI): it gets one of its own, which goes
    # with the group and is not counted as left behind.
    test_group_runtime=$(mktemp -d "${TMPDIR:-/tmp}/zefra-runtime-XXXXXX") || {
        echo "FAIL: no temporary folder in ${TMPDIR:-/tmp}"
        exit 1
    }
    test_group_pid=

    # The guard: started by setsid -f, so it is no child of this script and outlives a
    # KILL of the script's process tree. It reads the group's number, then waits for
    # the end of the pipe; "done" on it means this script cleaned up itself.
    exec {test_group_pipe}> >(exec setsid -f bash -c '
        read -r group || exit 0
        read -r word
        [ "$word" = done ] && exit 0
        source "$1"
        test_group_end "$group"
        rm -rf "$2" "$3"' _ "${BASH_SOURCE[0]}" "$test_group_tmp" "$test_group_runtime" 2>/dev/null)

    trap 'test_group_stop 130' INT
    trap 'test_group_stop 143' TERM
    set -m
    ZEFRA_TEST_GROUP=1 TMPDIR=$test_group_tmp XDG_RUNTIME_DIR=$test_group_runtime \
        bash "$script" "$@" {test_group_pipe}>&- &
    test_group_pid=$!
    set +m
    echo "$test_group_pid" >&"$test_group_pipe"
    local status=0
    wait "$test_group_pid" || status=$?
    test_group_stop "$status"
}

# Ends the group, checks and removes the folder, and ends this script with STATUS
# (1 when the test passed but left something).
test_group_stop() {
    local status=$1 left
    trap - INT TERM
    [ -n "$test_group_pid" ] && test_group_end "$test_group_pid"
    rm -rf "$test_group_runtime"
    left=$(cd "$test_group_tmp" 2>/dev/null && find . -mindepth 1 -maxdepth 2 | sed 's|^\./||' | head -n 20)
    if [ "${ZEFRA_TEST_KEEP:-}" = 1 ]; then
        echo "kept: $test_group_tmp"
    else
        rm -rf "$test_group_tmp"
        if [ -n "$left" ]; then
            echo "FAIL: the test left in its temporary folder:"
            sed 's/^/   /' <<<"$left"
            [ "$status" = 0 ] && status=1
        fi
    fi
    echo done >&"$test_group_pipe"
    exec {test_group_pipe}>&-
    exit "$status"
}
