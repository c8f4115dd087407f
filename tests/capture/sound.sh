#!/bin/bash
# The WAV: 44,100 Hz stereo, 735 frames a present; the music from present 1 to the end of the
# intro, then silence on the title screen, then only the sound effects (the first shot).
. "$(dirname "$0")/common.inc"

capture --script "$HERE/hit.keys" --wav "$OUT/a.wav" --stop 300
check "$OUT/a.wav" <<'EOF_PY'
import sys, frames
rate, channels, s = frames.wav_samples(sys.argv[1])
assert (rate, channels) == (44100, 2), (rate, channels)
assert len(s) == 2 * 300 * 735, "%d samples for 300 presents" % len(s)
def loud(first, last):   # peak over presents first..last
    a, _ = frames.present_span(first)
    _, b = frames.present_span(last)
    return max(abs(v) for v in s[2 * a:2 * b])
# The music plays from present 1 through the last intro present (119), every tenth of a second.
assert loud(1, 1) > 0, "no music in present 1"
quiet = [n for n in range(1, 120, 6) if loud(n, min(n + 5, 119)) < 64]
assert not quiet, "music too quiet around presents %s" % quiet
# Present 120 is the first title screen: the music driver is gone and nothing plays until the
# first shot the ship can fire (present 236).
assert loud(120, 235) == 0, "sound after the hand-over before the first shot"
assert loud(236, 236) > 0, "the first shot is not heard in its present"
print("PASS")
EOF_PY
