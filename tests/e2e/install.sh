#!/usr/bin/env bash
# The installed program: cmake --install into a temporary prefix gives exactly the
# expected files; the desktop entry, the metainfo and the manual page pass their
# checkers; the icons are the title screen's pixels; the installed runner shows the
# first help page from an empty folder, also after the prefix is moved to a folder
# whose name holds a quote and a semicolon; cpack -G DEB packs the same files, with
# the dependencies, and the unpacked package shows the same help.
#   install.sh BUILD_FOLDER window|headless CMAKE CPACK
set -uo pipefail
# Its programs in a group of their own, ended with it; a TMPDIR of its own.
# shellcheck source=../support/test_group.sh
source "$(dirname "$0")/../support/test_group.sh"
test_group "$0" "$@"

build=$(cd "$1" && pwd)
kind=$2
cmake_cmd=${3:-cmake}
cpack_cmd=${4:-cpack}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
app=it.zefra.Zefra

missing=()
for tool in "$cmake_cmd" "$cpack_cmd" desktop-file-validate appstreamcli man groff dpkg-deb \
            dpkg-shlibdeps file convert cmp; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: missing ${missing[*]}: run scripts/install-deps"
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zefra-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# ---- the installed files -------------------------------------------------------------
expected=(
    bin/zefra-headless
    bin/zefra-headless87
    share/man/man1/zefra-headless.1.gz
    share/man/man1/zefra-headless87.1.gz
    share/man/man1/zefra.1.gz
    share/man/man1/zefra87.1.gz
    share/doc/zefra/copyright
    share/doc/zefra/examples/critical.zefra
    share/doc/zefra/examples/negative-damping.zefra
    share/doc/zefra/examples/overdamped.zefra
    share/doc/zefra/examples/strong-overdamping.zefra
    share/doc/zefra/examples/undamped.zefra
    share/doc/zefra/examples/underdamped.zefra
    share/zefra/zefra.hlp
    share/zefra/zefra-en.hlp
)
if [ "$kind" = window ]; then
    expected+=(
        bin/zefra
        bin/zefra87
        "share/applications/$app.desktop"
        "share/metainfo/$app.metainfo.xml"
    )
    for size in 48 64 128 256; do
        expected+=("share/icons/hicolor/${size}x${size}/apps/$app.png")
    done
fi
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/expected.txt"

prefix="$work/prefix"
echo "== cmake --install --prefix $prefix"
if ! "$cmake_cmd" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    fail "cmake --install"
    exit 1
fi
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed.txt"
if ! diff -u "$work/expected.txt" "$work/installed.txt"; then
    fail "installed files differ from the expected list (- expected, + installed)"
fi

for program in zefra-headless zefra-headless87 zefra zefra87; do
    [ "$kind" = headless ] && [ "${program#zefra-headless}" = "$program" ] && continue
    f="$prefix/bin/$program"
    [ -x "$f" ] || fail "$program is not executable"
    file -b "$f" | grep -q '^ELF' || fail "$program is not an ELF program: $(file -b "$f")"
    # --help: the usage, naming the program itself, on standard output, status 0, and no window.
    help_status=0
    help_text=$(timeout 10 env -u DISPLAY "$f" --help 2>&1 </dev/null) || help_status=$?
    [ "$help_status" = 0 ] && [[ $help_text == "usage: $program "* ]] ||
        fail "$program --help: status $help_status, '${help_text:0:80}'"
done

# ---- desktop entry, metainfo, manual page ---------------------------------------------
if [ "$kind" = window ]; then
    echo "== desktop-file-validate"
    # Not an error, nor a hint either.
    if ! out=$(desktop-file-validate "$prefix/share/applications/$app.desktop" 2>&1) || [ -n "$out" ]; then
        fail "desktop-file-validate: $out"
    fi
    grep -qx 'Categories=Education;Physics;' "$prefix/share/applications/$app.desktop" ||
        fail "desktop entry categories"
    grep -qx "Icon=$app" "$prefix/share/applications/$app.desktop" || fail "desktop entry icon name"
    grep -qx 'Exec=zefra --lang en' "$prefix/share/applications/$app.desktop" &&
        grep -qx 'Name=ZEFRA (English)' "$prefix/share/applications/$app.desktop" ||
        fail "desktop entry: no action for the program in English"

    echo "== appstreamcli validate --no-net"
    appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" ||
        fail "appstreamcli validate"
fi

echo "== man -l"
page="$prefix/share/man/man1/zefra.1.gz"
MANWIDTH=80 man -l "$page" 2>"$work/man.err" | col -b >"$work/man.txt"
[ -s "$work/man.err" ] && fail "man -l wrote: $(cat "$work/man.err")"
for heading in NAME SYNOPSIS DESCRIPTION KEYS LANGUAGE 'SCRIPTED RUNNER' FILES 'EXIT STATUS'; do
    grep -q "^$heading" "$work/man.txt" || fail "manual page lacks the section $heading"
done
for word in F1 F12 Alt+Enter --frame-ms --seed --log --script text:STRING wait:SECONDS \
            snap:FILE.png zefra.hlp share/zefra --lang zefra-en.hlp ZEFRA_LANG; do
    grep -qF -- "$word" "$work/man.txt" || fail "manual page does not mention $word"
done
gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>"$work/groff.err"
[ -s "$work/groff.err" ] && fail "groff warns: $(cat "$work/groff.err")"
for link in zefra87 zefra-headless zefra-headless87; do
    cmp -s <(MANWIDTH=80 man -l "$prefix/share/man/man1/$link.1.gz" 2>&1 | col -b) "$work/man.txt" ||
        fail "man $link is not the zefra page"
done

# ---- icons: the title screen's own pixels -----------------------------------------------
rgb() { convert "$1" -alpha off -depth 8 rgb:-; }
if [ "$kind" = window ]; then
    echo "== icons"
    icons="$prefix/share/icons/hicolor"
    for size in 48 64 128 256; do
        file -b "$icons/${size}x${size}/apps/$app.png" | grep -q "^PNG image data, $size x $size," ||
            fail "icon ${size}x$size: $(file -b "$icons/${size}x${size}/apps/$app.png")"
    done
    mkdir -p "$work/empty"
    (cd "$work/empty" && "$prefix/bin/zefra-headless" --seed 1 wait:1 "snap:$work/title.png" \
        >/dev/null 2>&1 </dev/null) || fail "title screen snapshot"
    # 64 px: the square at the title frame's top-left corner as it is on the screen.
    cmp -s <(convert "$work/title.png" -crop 64x64+194+139 +repage -depth 8 rgb:-) \
        <(rgb "$icons/64x64/apps/$app.png") || fail "the 64 px icon is not the title screen's square"
    for factor in 2 4; do
        size=$((64 * factor))
        cmp -s <(convert "$icons/64x64/apps/$app.png" -alpha off -sample "${size}x$size" -depth 8 rgb:-) \
            <(rgb "$icons/${size}x${size}/apps/$app.png") ||
            fail "the $size px icon is not the 64 px one at $factor times"
    done
fi

# ---- help from anywhere ------------------------------------------------------------------
# The reference: the build's runner started in the source folder, where the help
# file has always been.
(cd "$source_dir" && "$build/zefra-headless" Space F1 "snap:$work/help-source.png" \
    >/dev/null 2>"$work/help-source.err" </dev/null) || fail "help from the source folder"
[ -f "$work/help-source.png" ] || { fail "no reference help page"; exit 1; }

first_help_page() {   # RUNNER OUT.png: started in a fresh empty folder
    local runner=$1 out=$2 cwd
    cwd=$(mktemp -d "$work/cwd-XXXXXX")
    (cd "$cwd" && "$runner" Space F1 "snap:$out" >/dev/null 2>"$out.err" </dev/null) ||
        fail "$runner: status $? ($(head -c 300 "$out.err"))"
    [ -z "$(ls -A "$cwd")" ] || fail "$runner left files in the current folder: $(ls -A "$cwd")"
    cmp -s "$work/help-source.png" "$out" || fail "$runner: first help page differs from the source folder's"
}

echo "== help from the installed programs"
first_help_page "$prefix/bin/zefra-headless" "$work/help-installed.png"
first_help_page "$prefix/bin/zefra-headless87" "$work/help-installed87.png"

moved="$work/moved it's; touch pwned; '"
mv "$prefix" "$moved"
first_help_page "$moved/bin/zefra-headless" "$work/help-moved.png"
if find "$work" -name pwned | grep -q .; then fail "a folder name ran a command"; fi
mv "$moved" "$prefix"

# ---- the Debian package ----------------------------------------------------------------------
echo "== cpack -G DEB"
if ! (cd "$work" && "$cpack_cmd" -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" \
        >"$work/cpack.log" 2>&1); then
    cat "$work/cpack.log"
    fail "cpack -G DEB"
    exit 1
fi
deb=$(find "$work/pkg" -maxdepth 1 -name 'zefra_*.deb' | head -1)
if [ -z "$deb" ]; then
    fail "cpack wrote no zefra_*.deb"
    exit 1
fi
echo "   $(basename "$deb")"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/deb.txt"
if ! diff -u "$work/expected.txt" "$work/deb.txt"; then
    fail "the package's files differ from the installed ones (- installed, + package)"
fi
control() { dpkg-deb -f "$deb" "$1"; }
[ "$(control Package)" = zefra ] || fail "Package: $(control Package)"
[ "$(control Version)" = 1.3 ] || fail "Version: $(control Version)"
[[ $(control Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(control Maintainer)"
description=$(control Description)
[[ -n $description && $description != *";"* ]] || fail "Description: $description"
needs=(libpng16-16 util-linux libc6)
[ "$kind" = window ] && needs+=(libsdl2-2.0-0)
depends=$(control Depends)
for p in "${needs[@]}"; do
    [[ ", $depends," =~ ,\ $p[\ ,] ]] || fail "Depends lacks $p: $depends"
done

echo "== the unpacked package"
dpkg-deb -x "$deb" "$work/unpacked"
file -b "$work/unpacked/usr/bin/zefra-headless" | grep -q ', stripped' ||
    fail "the packaged programs are not stripped"
first_help_page "$work/unpacked/usr/bin/zefra-headless" "$work/help-unpacked.png"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all install checks passed"
