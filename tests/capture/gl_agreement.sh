#!/bin/bash
# The same pixels on two independent GL implementations, Mesa's llvmpipe (what draws everywhere
# here) and softpipe: the intro and a played game within one level at every pixel. Blending may
# round by a level; which pixels a turned or scaled sprite covers and what it samples may not differ.
. "$(dirname "$0")/common.inc"

renderer() { ZINGORBALS_GL_INFO=1 GALLIUM_DRIVER=$1 "$CAPTURE" --quiet --stop 1 2>&1 | sed -n 's/^zingorbals: GL renderer //p'; }
for gl in llvmpipe softpipe; do
    case "$(renderer $gl)" in $gl*) ;; *) skip "Mesa's $gl is not available (renderer: $(renderer $gl))" ;; esac
done

INTRO=1,2,30,240,600,3000,6401
GAME=70,190,260,330,400
for gl in llvmpipe softpipe; do
    GALLIUM_DRIVER=$gl capture --seed 1 --frames $INTRO --out "$OUT/$gl/intro" --stop 6401
    GALLIUM_DRIVER=$gl capture --seed 2 --script "$HERE/../web/keys.keys" --frames $GAME --out "$OUT/$gl/game" --stop 400
done

check "$OUT" "$INTRO" "$GAME" <<'EOF_PY'
import sys, frames
out, intro, game = sys.argv[1], sys.argv[2], sys.argv[3]
bad = []
for part, presents in (("intro", intro), ("game", game)):
    for n in map(int, presents.split(",")):
        a = frames.frame(f"{out}/llvmpipe/{part}", n)
        b = frames.frame(f"{out}/softpipe/{part}", n)
        off1 = more = 0
        first = None
        for y in range(a.height):
            ra, rb = a.rows[y], b.rows[y]
            if ra == rb:
                continue
            for x in range(a.width):
                d = max(abs(ra[4 * x + k] - rb[4 * x + k]) for k in range(3))
                if d == 1:
                    off1 += 1
                elif d > 1:
                    more += 1
                    first = first or (x, y, d)
        print(f"{part} present {n}: {off1} pixels one level apart, {more} more" + (f" (first at {first})" if first else ""))
        if more:
            bad.append(f"{part} {n}")
if bad:
    sys.exit("llvmpipe and softpipe differ by more than a level in: " + ", ".join(bad))
EOF_PY
