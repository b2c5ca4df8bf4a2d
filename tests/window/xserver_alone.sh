#!/usr/bin/env bash
# Many virtual X servers started at the same moment (as ctest -j starts the window
# tests) each get a display of their own: every client sees its own server and no
# other (a property written on its root window reads back as its own), a client
# without the cookie is turned away, and each server is gone when its command ends.
#
#   xserver_alone.sh [SERVERS]      (default 16)
#
# Exit status: 0 passed, 1 failed, 77 (skipped) when Xvfb, xauth or xprop is missing.
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"
here=$(cd "$(dirname "$0")" && pwd)
servers=${1:-16}
for tool in Xvfb xauth xprop xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: needs $tool (Debian: xvfb xauth x11-utils)"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-xserver-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Inside one server: marks the root window with the client's own name, waits until
# every client has marked its own, then reads the mark back; a foreign client (no
# cookie) must be refused.
one_client() {   # NAME
    local name=$1
    echo "$DISPLAY $XSERVER_PID" >"$work/$name.display"
    timeout -k 1 20 xprop -root -f ZEFRA_TEST 8s -set ZEFRA_TEST "$name" || { echo "no xprop on $DISPLAY"; return 1; }
    : >"$work/$name.marked"
    for _ in $(seq 300); do
        [ "$(find "$work" -name '*.marked' | wc -l)" -ge "$servers" ] && break
        sleep 0.1
    done
    local seen
    seen=$(timeout -k 1 20 xprop -root ZEFRA_TEST | sed -n 's/^ZEFRA_TEST(STRING) = "\(.*\)"$/\1/p')
    [ "$seen" = "$name" ] || { echo "$name on $DISPLAY reads the mark '$seen'"; return 1; }
    if XAUTHORITY=/dev/null timeout -k 1 20 xwininfo -root >/dev/null 2>&1; then
        echo "$name: $DISPLAY let in a client without its cookie"
        return 1
    fi
    return 0
}
export -f one_client
export work servers

for i in $(seq "$servers"); do
    bash "$here/xserver.sh" --screen 320x240x24 bash -c "one_client c$i" >"$work/c$i.out" 2>&1 &
done
failures=0
i=0
for job in $(jobs -p); do
    i=$((i + 1))
    wait "$job" || failures=$((failures + 1))
done
for f in "$work"/c*.out; do [ -s "$f" ] && sed "s|^|$(basename "$f" .out): |" "$f"; done
displays=$(cut -d' ' -f1 "$work"/*.display 2>/dev/null | sort -u | wc -l)
[ "$displays" = "$servers" ] || { echo "FAIL: $servers servers took $displays different displays"; failures=$((failures + 1)); }
# Gone: each server's process ended with its command.
for f in "$work"/*.display; do
    read -r d server_pid <"$f"
    if [[ $server_pid =~ ^[0-9]+$ ]] && tr '\0' ' ' 2>/dev/null <"/proc/$server_pid/cmdline" |
        grep -q "Xvfb -displayfd"; then
        echo "FAIL: the server of $d (pid $server_pid) still runs after its command ended"
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] || { echo "FAIL: $failures"; exit 1; }
echo "$servers servers started at once, each its own display, cookie and end"
