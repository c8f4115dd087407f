#!/bin/bash
# Key scripts act before the present they are stamped with: a tap of Escape, a click or a close
# request ends the intro, so that present is the first title screen; a tap of Enter is seen held
# and starts a game; a second close request ends the program (status 0) before its present.
. "$(dirname "$0")/common.inc"

printf '10 press Escape\n20 press Return\n' >"$OUT/escape.keys"
printf '# a comment, then a blank line\n\n30 click\n' >"$OUT/click.keys"
printf '40 close\n50 close\n' >"$OUT/close.keys"
capture --script "$OUT/escape.keys" --frames 9,10,20,21 --out "$OUT/escape" --stop 21
capture --script "$OUT/click.keys" --frames 29,30 --out "$OUT/click" --stop 30
capture --script "$OUT/close.keys" --frames 39,40,49-60 --out "$OUT/close" --stop 60
[ "$(ls "$OUT/close" | tail -1)" = frame_000049.png ] || fail "a close request stamped 50 did not end the program before present 50"

check "$OUT" <<'EOF_PY'
import sys, frames
out = sys.argv[1]
font = frames.glyphs()
def title(d, n):   # the game title stands on every game-loop frame
    return frames.shows_text(frames.frame(out + "/" + d, n, 66), "Z i N g O r b a l s", 324, 50, font)
def play(d, n):
    return frames.shows_text(frames.frame(out + "/" + d, n, 37), "SCORE: 0", 100, 20, font)
for d, last_intro in (("escape", 9), ("click", 29), ("close", 39)):
    assert not title(d, last_intro), "%s: present %d is not an intro frame" % (d, last_intro)
    assert title(d, last_intro + 1), "%s: present %d is not the title screen" % (d, last_intro + 1)
assert not play("escape", 20) and play("escape", 21), "a tap of Enter at 20 did not start a game played from 21"
print("PASS")
EOF_PY
