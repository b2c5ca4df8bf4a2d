#!/usr/bin/env bash
# One whole session in the real window under a virtual X server, typed with xdotool:
# title, menu, an F2 edit, the regime card (F5), the four graphs, the F3 scene, a few
# seconds of animation,
# Esc, Esc s. The screens that do not depend on timing must
# equal zefra-headless's for the same keys; during the animation the clocks and the
# masses must move; the program must end with status 0. Also reported: the idle CPU
# at the menu and the time from a key press to the changed screen.
#
#   window_journey.sh ZEFRA ZEFRA_HEADLESS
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
enter_xvfb window_journey "$0" "$@"

window_scratch journey
cleanup_more() { [ -n "${JOURNEY_ERR:-}" ] && cp "$work/zefra.err" "$JOURNEY_ERR"; }

# The checkpoints: what zefra-headless shows after the same keys.
(cd "$work" && "$headless" Space snap:h-main.png \
    F2 Down Up Enter 2 5 . 5 Enter snap:h-f2.png Esc F5 snap:h-card.png Space \
    F4 1 snap:h-g1.png Space F4 2 snap:h-g2.png Space F4 3 snap:h-g3.png Space \
    F4 4 snap:h-g4.png Space F3 snap:h-scene.png >/dev/null 2>&1 </dev/null)
for n in main f2 card g1 g2 g3 g4 scene; do
    [ -f "$work/h-$n.png" ] || { echo "FAIL: zefra-headless wrote no h-$n.png"; exit 1; }
    expected_picture "$work/h-$n.png" "$work/e-$n.png"
done

# ZEFRA_KEY_LATENCY: the program writes, for every key, the time from its arrival to
# the first screen shown after the program has read it (and the time of every screen).
start_window ZEFRA_KEY_LATENCY=1 || exit 1   # find_window has said why
sleep 0.5

keys() { xdotool key --delay 150 "$@"; }
checkpoint() {
    local name=$1
    if ! settled_picture "$wid" "$work/w-$name.png"; then
        fail "$name: the window never held still"
        return
    fi
    local n
    n=$(pixels_differing "$work/e-$name.png" "$work/w-$name.png" "$work/d-$name.png")
    if [ "$n" = 0 ]; then
        echo "ok   $name: window = zefra-headless"
    else
        fail "$name: $n pixels differ from zefra-headless"
    fi
}

keys space
checkpoint main

# Idle at the menu: a blocking getch should cost nothing.
hz=$(getconf CLK_TCK)
t0=$(cpu_ticks "$pid"); sleep 3; t1=$(cpu_ticks "$pid")
awk -v d=$((t1 - t0)) -v hz="$hz" \
    'BEGIN { printf "info idle CPU at the menu: %.1f%% of one core over 3 s\n", 100 * d / (3 * hz) }'

keys F2 Down Up Return 2 5 period 5 Return
checkpoint f2
keys Escape
keys F5
checkpoint card
keys space

for g in 1 2 3 4; do
    keys F4 "$g"
    checkpoint "g$g"
    keys space
done

keys F3
checkpoint scene
keys space
sleep 1.5
window_picture "$wid" "$work/run1.png"
sleep 1
window_picture "$wid" "$work/run2.png"
# The time panel's two values (x 340..420, y 445..474) and the masses' columns.
[ "$(region_differing "$work/run1.png" "$work/run2.png" 80x30+340+445)" != 0 ] ||
    fail "the clocks did not move during the animation"
[ "$(region_differing "$work/run1.png" "$work/run2.png" 60x380+40+60)" != 0 ] ||
    [ "$(region_differing "$work/run1.png" "$work/run2.png" 60x300+290+160)" != 0 ] ||
    fail "the masses did not move during the animation"
echo "ok   F3: clocks and masses move"
# The animation keeps real time: Esc goes straight back to the menu.
keys Escape
sleep 0.5
keys Escape s

if ! wait_for_end; then
    fail "the program did not end after Esc s"
else
    [ "$status" = 0 ] && echo "ok   Esc s ended the program with status 0" ||
        fail "the program ended with status $status ($(tail -c 300 "$work/zefra.err"))"
fi

sed -n 's/^zefra: key [0-9]* at [0-9]* ms to screen \([0-9]*\) ms$/\1/p' "$work/zefra.err" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) printf "info key to screen over %d keys: median %d ms, worst %d ms\n", NR, v[int((NR + 1) / 2)], v[NR] }'

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "the whole session in the window matches zefra-headless"
