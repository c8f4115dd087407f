#!/bin/bash
# Two captures of the same script and seed give byte-identical pictures and sound; another seed
# gives other asteroids.
. "$(dirname "$0")/common.inc"

FRAMES=1,119,120,200,300,400
for run in a b; do
    capture --script "$HERE/hit.keys" --frames $FRAMES --out "$OUT/$run" --wav "$OUT/$run.wav" --stop 400
done
capture --seed 2 --script "$HERE/hit.keys" --frames $FRAMES --out "$OUT/c" --stop 400

for n in 1 119 120 200 300 400; do
    name=$(printf 'frame_%06d.png' $n)
    [ -f "$OUT/a/$name" ] || fail "present $n was not saved"
    cmp -s "$OUT/a/$name" "$OUT/b/$name" || fail "present $n differs between two identical captures"
done
[ "$(ls "$OUT/a" | wc -l)" = 6 ] || fail "saved other presents than $FRAMES: $(ls "$OUT/a")"
cmp -s "$OUT/a.wav" "$OUT/b.wav" || fail "the WAV differs between two identical captures"

# Present 120 is the first title screen: nothing random is on it but the drifting asteroids.
cmp -s "$OUT/a/frame_000120.png" "$OUT/c/frame_000120.png" && fail "seed 2 gave the same asteroids as seed 1"
cmp -s "$OUT/a/frame_000300.png" "$OUT/c/frame_000300.png" && fail "seed 2 gave the same play frame as seed 1"
echo "PASS"
