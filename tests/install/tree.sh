#!/usr/bin/env bash
# `cmake --install` into a DESTDIR under a prefix: exactly the expected files, all inside the prefix,
# each passing its own format's validator, the menu entry pointing at the installed program.
. "$(dirname "$0")/common.inc"
need desktop-file-validate
need appstreamcli
need mandoc

# appstreamcli's verdict on a metainfo file, the same on AppStream 0.16 (Debian 12) and 1.0 (13):
# any error or warning fails. Its lines are "E|W|I|P: id:line: tag ...".
metainfo_valid() {   # $1 the file; prints appstreamcli's report on failure
    local report status
    report=$(appstreamcli validate --no-net "$1" 2>&1)
    status=$?
    if [ $status != 0 ] || grep -qE '^[EW]: ' <<<"$report"; then echo "status $status: $report"; return 1; fi
    return 0
}

# The metainfo's screenshots: https addresses (AppStream takes no other) of the README's pictures,
# docs/NAME.png, which make web publishes with the page as screenshots/NAME.png; each at its size.
check_screenshots() {
    local images name size
    images=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1x\2 \3|p' "$1")
    [ "$(echo "$images" | grep -c .)" -ge 3 ] || fail "the metainfo shows fewer than three screenshots: $images"
    while read -r size url; do
        [[ "$url" == https://*/screenshots/*.png ]] || fail "a screenshot not at an https address of the page's: $url"
        name=${url##*/}
        [ -f "$SRC/docs/$name" ] || fail "the screenshot $url is not one of docs/*.png"
        [ "$(png_size "$SRC/docs/$name")" = "$size" ] || fail "docs/$name is $(png_size "$SRC/docs/$name"), the metainfo says $size"
    done <<<"$images"
    grep -q '<screenshot type="default">' "$1" || fail "no default screenshot"
}

check_tree() {   # $1 prefix, $2 programs' directory under it
    local prefix=$1 bin=$2 root=$OUT/root
    rm -rf "$root"
    DESTDIR=$root cmake --install "$BUILD" --prefix "$prefix" >"$OUT/install.log" 2>&1 ||
        fail "cmake --install --prefix $prefix failed: $(cat "$OUT/install.log")"

    local outside
    outside=$(cd "$root" && find . -type f -o -type l | sed 's|^\./|/|' | grep -v "^$prefix/")
    [ -z "$outside" ] || fail "installed outside $prefix: $outside"
    (cd "$root$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$OUT/got"
    expected_files "$bin" >"$OUT/want"
    diff -u "$OUT/want" "$OUT/got" >"$OUT/diff" || fail "installed files differ from the list:
$(cat "$OUT/diff")"

    local p=$root$prefix
    for exe in zingorbals zingorbals-capture; do
        [ -x "$p/$bin/$exe" ] || fail "$bin/$exe is not executable"
    done
    desktop-file-validate "$p/share/applications/zingorbals.desktop" >"$OUT/dfv" 2>&1 ||
        fail "desktop-file-validate: $(cat "$OUT/dfv")"
    [ ! -s "$OUT/dfv" ] || fail "desktop-file-validate complains: $(cat "$OUT/dfv")"
    grep -qx "Exec=$prefix/$bin/zingorbals" "$p/share/applications/zingorbals.desktop" ||
        fail "Exec is not $prefix/$bin/zingorbals: $(grep ^Exec "$p/share/applications/zingorbals.desktop")"
    grep -qx "Categories=Game;ArcadeGame;" "$p/share/applications/zingorbals.desktop" || fail "categories"
    grep -qx "Icon=zingorbals" "$p/share/applications/zingorbals.desktop" || fail "icon name"
    metainfo_valid "$p/share/metainfo/org.quarnelith.zingorbals.metainfo.xml" >"$OUT/asv" ||
        fail "appstreamcli validate: $(cat "$OUT/asv")"
    cat "$OUT/asv"
    grep -q "<release version=\"$VERSION\"" "$p/share/metainfo/org.quarnelith.zingorbals.metainfo.xml" ||
        fail "the metainfo's release is not $VERSION"
    check_screenshots "$p/share/metainfo/org.quarnelith.zingorbals.metainfo.xml"
    grep -qE '<url type="homepage">https://[^<]+/</url>' "$p/share/metainfo/org.quarnelith.zingorbals.metainfo.xml" ||
        fail "the metainfo names no https homepage"
    for page in zingorbals.6.gz zingorbals-capture.6.gz; do
        mandoc -T lint "$p/share/man/man6/$page" >"$OUT/lint" 2>&1 || fail "mandoc -T lint $page: $(cat "$OUT/lint")"
        gzip_reproducible "$p/share/man/man6/$page" || fail "$page carries a name or time stamp"
    done
    gzip_reproducible "$p/share/doc/zingorbals/changelog.gz" || fail "changelog.gz carries a name or time stamp"
    zcat "$p/share/doc/zingorbals/changelog.gz" | head -1 | grep -q "^zingorbals ($VERSION) " ||
        fail "the changelog's first entry is not $VERSION"
    head -1 "$p/share/doc/zingorbals/copyright" |
        grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
        fail "copyright is not in the machine-readable format"
    for s in 32 48 64 128 256; do
        local got
        got=$(png_size "$p/share/icons/hicolor/${s}x${s}/apps/zingorbals.png")
        [ "$got" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $got"
    done
    echo "ok: $prefix ($bin)"
}

check_tree /opt/zing games
check_tree /usr/local games

# The one warning let pass lets no other through: copies of the installed file, each with one fault
# a validator of either release reports (a warning, an error), are refused.
metainfo=$OUT/root/usr/local/share/metainfo/org.quarnelith.zingorbals.metainfo.xml
faults=(
  "an unknown category (a warning)|s|<category>ArcadeGame</category>|<category>NoSuchCategory</category>|"
  "no summary (an error)|/<summary>/d"
)
for f in "${faults[@]}"; do
    what=${f%%|*} edit=${f#*|}
    sed "$edit" "$metainfo" >"$OUT/faulty.xml"
    ! cmp -s "$metainfo" "$OUT/faulty.xml" || fail "the fixture with $what is the file itself"
    metainfo_valid "$OUT/faulty.xml" >"$OUT/asv" && fail "a metainfo with $what passes: $(cat "$OUT/asv")"
done
echo "ok: metainfo faults refused"
echo "PASS"
