#!/usr/bin/env bash
# The window shows the installed 64 px icon: the window's _NET_WM_ICON under a virtual
# X server holds exactly that PNG's pixels.
#   install_window_icon.sh ZEFRA ICON64.png
# Exit status: 0 equal, 1 a difference or a failure, 77 (skipped) when the X tools of
# the window tests are missing.
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"

if [ $# -ne 2 ]; then
    echo "usage: $0 ZEFRA ICON64.png" >&2
    exit 2
fi
zefra=$(readlink -f "$1")
icon=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=window_lib.sh
source "$here/window_lib.sh"
enter_xvfb install_window_icon "$0" "$@"

# ---- inside ------------------------------------------------------------------------
if ! command -v xprop >/dev/null 2>&1; then
    echo "FAIL: xprop is missing: run scripts/install-deps (x11-utils)"
    exit 1
fi
window_scratch icon
start_window || exit 1   # find_window has said why

# The property: width, height, then one 0xAARRGGBB number per pixel, row by row.
bounded "${WINDOW_TOOL_SECONDS:-20}" xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' \
    >"$work/window.txt"
# The PNG in the same form.
{
    bounded "${WINDOW_TOOL_SECONDS:-20}" identify -format '%w\n%h\n' "$icon"
    bounded "${WINDOW_TOOL_SECONDS:-20}" convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
        awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }'
} >"$work/icon.txt"

if [ "$(head -2 "$work/window.txt" | tr '\n' ' ')" != "64 64 " ]; then
    echo "FAIL: the window's icon is not 64x64: $(head -c 200 "$work/window.txt")"
    exit 1
fi
if ! cmp -s "$work/icon.txt" "$work/window.txt"; then
    echo "FAIL: the window's icon differs from $icon at $(cmp "$work/icon.txt" "$work/window.txt" 2>&1 | head -1)"
    exit 1
fi
echo "the window's icon is the 64 px icon ($(($(wc -l <"$work/window.txt") - 2)) pixels)"
