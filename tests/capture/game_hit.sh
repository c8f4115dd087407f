#!/bin/bash
# A script that leaves the intro with Escape, starts a game with Enter and fires reaches a play
# frame whose score shows the first hit's points, and the explosion is heard from the hit's frame.
. "$(dirname "$0")/common.inc"

# Seed 1 breaks a large asteroid (20 points); seed 3 fires the same shots and hits nothing as soon,
# so the two sounds are the same until the explosion.
capture --seed 1 --script "$HERE/hit.keys" --frames 300-360 --out "$OUT/hit" --wav "$OUT/hit.wav" --stop 400
capture --seed 3 --script "$HERE/hit.keys" --frames 300-360 --out "$OUT/miss" --wav "$OUT/miss.wav" --stop 400
check "$OUT" <<'EOF_PY'
import sys, frames
out = sys.argv[1]
font = frames.glyphs()
def score_shown(d, n, points):
    return frames.shows_text(frames.frame(d, n, 37), "SCORE: %d" % points, 100, 20, font)

# The score is drawn first in a frame, so the frame after the hit is the first to show it.
assert score_shown(out + "/hit", 300, 0), "a hit before present 300"
shown = next((n for n in range(300, 361) if not score_shown(out + "/hit", n, 0)), None)
assert shown, "no hit by present 360"
assert score_shown(out + "/hit", shown, 20), "present %d shows another score than 20" % shown
hit = shown - 1
assert all(score_shown(out + "/miss", n, 0) for n in (hit, hit + 1, hit + 2)), "seed 3 scored too"

rate, channels, a = frames.wav_samples(out + "/hit.wav")
_, _, b = frames.wav_samples(out + "/miss.wav")
first = next((i for i in range(len(a)) if a[i] != b[i]), None)
assert first is not None, "the hit made no sound"
heard = first // channels * 60 // rate + 1   # the present whose sound holds that sample
assert abs(heard - hit) <= 1, "hit in present %d, explosion heard from present %d" % (hit, heard)
print("PASS: hit in present %d, explosion from present %d" % (hit, heard))
EOF_PY
