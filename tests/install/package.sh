#!/usr/bin/env bash
# The Debian package: built by CPack from the build tree, its fields and dependencies (each named
# once), its file list (under /usr, owned by root, programs stripped of symbols, debug information
# and the compilers' .comment, without RPATH, built with Debian's hardening flags), and lintian
# without an error, a warning or an info tag that is not overridden (its overrides installed).
# Leaves the package in $BUILD/install-test/ for package_install.sh.
. "$(dirname "$0")/common.inc"
need dpkg-deb
need lintian
need readelf
need gcc
DEB_DIR=$BUILD/install-test
rm -rf "$DEB_DIR"
mkdir -p "$DEB_DIR"
(cd "$BUILD" && cpack -G DEB -B "$DEB_DIR") >"$OUT/cpack.log" 2>&1 || fail "cpack: $(tail -20 "$OUT/cpack.log")"
arch=$(dpkg --print-architecture)
deb=$DEB_DIR/zingorbals_${VERSION}_$arch.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$DEB_DIR")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zingorbals ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
field Maintainer | grep -q "<.*@.*>" || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long description: $(field Description)"
# What the programs link (and libEGL, which the capture tool opens at run time): Depends names the
# package that holds each library on this system, whatever the release calls it (Debian 13's
# 64-bit-time renames: libpng16-16t64 there, libpng16-16 on 12); nothing from the build tree.
depends=$(field Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//')
multiarch=$(gcc -print-multiarch) || fail "gcc -print-multiarch failed"
for soname in libc.so.6 libstdc++.so.6 libSDL2-2.0.so.0 libGL.so.1 libEGL.so.1 libpng16.so.16 \
              libvorbisfile.so.3 libogg.so.0 libdumb.so.1; do
    owner=$(dpkg-query -S "*/$multiarch/$soname" 2>/dev/null | sed 's/[:,].*//' | sort -u)
    [ "$(echo "$owner" | grep -c .)" = 1 ] || fail "no one package holds $soname here: '$owner'"
    echo "$names" | grep -qxF "$owner" || fail "Depends lacks $owner (which holds $soname): $depends"
done
# The build links libGL on purpose, never GLVND's libOpenGL (which not every machine has).
echo "$names" | grep -qxF libopengl0 && fail "Depends has libopengl0: the program links libOpenGL: $depends"
# One audio device library (SDL) plays music and sound effects alike.
echo "$names" | grep -q '^librtaudio' && fail "Depends has RtAudio: $depends"
repeated=$(echo "$names" | sort | uniq -d | paste -sd' ')
[ -z "$repeated" ] || fail "Depends names $repeated more than once: $depends"
echo "Depends: $depends"
# On a Wayland desktop: the question in the desktop's own box, the title bar drawn by the program.
recommends=$(field Recommends)
for alt in "zenity | kdialog" "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1-gtk"; do
    echo "$recommends" | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -qxF "$alt" ||
        fail "Recommends lacks $alt: $recommends"
done
echo "Recommends: $recommends"
# The capture tool's --video needs ffmpeg; nothing else does.
[ "$(field Suggests)" = ffmpeg ] || fail "Suggests: $(field Suggests)"

# The file list: everything under /usr, owned by root, and exactly the install's files.
dpkg-deb -c "$deb" >"$OUT/contents"
awk '$2 != "root/root" {print}' "$OUT/contents" >"$OUT/not_root"
[ ! -s "$OUT/not_root" ] || fail "not owned by root: $(cat "$OUT/not_root")"
awk '{print $6}' "$OUT/contents" | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort >"$OUT/got"
{ expected_files games; echo share/lintian/overrides/zingorbals; } | LC_ALL=C sort >"$OUT/want"
diff -u "$OUT/want" "$OUT/got" >"$OUT/diff" || fail "package files differ from the list:
$(cat "$OUT/diff")"
outside=$(awk '{print $6}' "$OUT/contents" | grep -v -e '^\./$' -e '^\./usr/')
[ -z "$outside" ] || fail "outside /usr: $outside"
grep -E '^-' "$OUT/contents" | awk '$1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" {print}' >"$OUT/modes"
[ ! -s "$OUT/modes" ] || fail "odd modes: $(cat "$OUT/modes")"

dpkg-deb -x "$deb" "$OUT/x"
for exe in zingorbals zingorbals-capture; do
    f=$OUT/x/usr/games/$exe
    [ -x "$f" ] || fail "/usr/games/$exe is not executable"
    readelf -S "$f" | grep -Eq '\.(symtab|debug_info)' && fail "$exe is not stripped"
    readelf -S "$f" | grep -Eq '\.comment\b' && fail "$exe keeps its .comment section"
    # Debian's hardening: position independent, relocations read-only and bound at start, the
    # stack protector, and the C library's checking variants of the calls it fortifies.
    readelf -h "$f" | grep -Eq 'Type: +DYN' || fail "$exe is not position independent"
    readelf -l "$f" | grep -q GNU_RELRO || fail "$exe has no read-only relocations"
    readelf -d "$f" | grep -Eq 'BIND_NOW|FLAGS_1.* NOW' || fail "$exe is not bound at start (no -z now)"
    imports=$(readelf --dyn-syms -W "$f" | awk '$7 == "UND" {print $8}')
    echo "$imports" | grep -q '^__stack_chk_fail' || fail "$exe is built without the stack protector"
    echo "$imports" | grep -Eq '^__[a-z_]+_chk(@|$)' || fail "$exe calls no fortified functions (-D_FORTIFY_SOURCE)"
    readelf -d "$f" | grep -Eq 'RPATH|RUNPATH' && fail "$exe has an RPATH"
    needed=$(readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    echo "$needed" | grep -qxF libGL.so.1 || fail "$exe does not link libGL.so.1: $needed"
    echo "$needed" | grep -qxF libOpenGL.so.0 && fail "$exe links libOpenGL.so.0"
done
grep -qx "Exec=/usr/games/zingorbals" "$OUT/x/usr/share/applications/zingorbals.desktop" ||
    fail "the menu entry does not start /usr/games/zingorbals"

cmp -s "$SRC/cmake/lintian-overrides" "$OUT/x/usr/share/lintian/overrides/zingorbals" ||
    fail "the package's lintian overrides are not cmake/lintian-overrides"

# Lintian at every level down to info and pedantic: no tag but the overridden ones. (With
# --show-overrides lintian counts those as failures too, so they are shown by a second run, where
# the experimental level is on as well: lintian 2.122 counts its spelling check as experimental.)
lintian --info --display-info --pedantic --fail-on error,warning,info,pedantic --tag-display-limit 0 \
    "$deb" >"$OUT/lintian" 2>&1
status=$?
cat "$OUT/lintian"
tags=$(grep -E '^[EWIPX]: ' "$OUT/lintian" || true)
[ "$status" -eq 0 ] || fail "lintian ended with status $status"
[ -z "$tags" ] || fail "lintian reports tags that are not overridden: $tags"
lintian --display-info --pedantic --display-experimental --show-overrides --tag-display-limit 0 "$deb" \
    >"$OUT/overridden" 2>&1
grep '^O:' "$OUT/overridden" || fail "lintian does not take the package's overrides: $(cat "$OUT/overridden")"
echo "PASS"
