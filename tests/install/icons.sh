#!/usr/bin/env bash
# The committed icon set is what our generator draws today (run `make assets` after changing it).
. "$(dirname "$0")/common.inc"
"$ASSETGEN" --icons "$OUT/icons" || fail "assetgen --icons failed"
for s in 32 48 64 128 256; do
    f=zingorbals-$s.png
    cmp -s "$OUT/icons/$f" "$SRC/assets/icons/$f" || fail "assets/icons/$f differs from what assetgen draws"
    [ "$(png_size "$SRC/assets/icons/$f")" = "${s}x${s}" ] || fail "$f is $(png_size "$SRC/assets/icons/$f")"
done
[ "$(ls "$OUT/icons" | wc -l)" = 5 ] || fail "assetgen drew more than the five sizes: $(ls "$OUT/icons")"
echo "PASS"
