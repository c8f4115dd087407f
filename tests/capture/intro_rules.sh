#!/bin/bash
# Frame N of a capture shows what the intro's rules say for intro frame N: both raster lines along
# their whole width, points of the dot grid, and the logo's swing.
. "$(dirname "$0")/common.inc"

capture --frames 1,37,100,1234 --out "$OUT" --stop 1234
check "$OUT" <<'EOF_PY'
import math, sys, frames
from frames import sin_deg, cos_deg

out = sys.argv[1]
logo = frames.Picture(frames.SOURCE + "/assets/data/gfx/quarnelith.png")
# Every 5th opaque pixel of the logo: (x, y, colour).
opaque = [(x, y, logo.rgb(x, y)) for y in range(logo.height) for x in range(logo.width) if logo.alpha(x, y)][::5]
errors = []
for n in (1, 37, 100, 1234):
    p = frames.frame(out, n)
    # Raster lines: the upper bar sees the colour phase 2n - 1, the lower one 2n.
    for y, c in ((100, 2 * n - 1), (500, 2 * n)):
        red = min(255, int(255 * cos_deg(c + y) + 255))
        green = min(255, int(255 * sin_deg(c + y) + 255))
        for i in range(800):
            want = (red, green, min(255, int(255 * sin_deg(c + i) + 255)))
            if p.rgb(i, y) != want:
                errors.append("present %d, raster y %d x %d: %s, want %s" % (n, y, i, p.rgb(i, y), want))
                break
    # Dot grid: the bright and the dim point of a few grid places left of the cube.
    ph = 4 * n
    for r, col in ((8, 4), (9, 5), (12, 2), (20, 3), (30, 6)):
        a, b, cc = sin_deg(ph + 5 * col), sin_deg(ph + 5 * r), cos_deg(ph + 2.5 * r + 2.5 * col)
        for dx, dy, k in ((-30, 0, 127), (-28, 2, 64)):
            x, y = 16 * col + dx + 20 * b, 16 * r + dy + 20 * a
            if min(x % 1, 1 - x % 1, y % 1, 1 - y % 1) < 1e-3 or not (100 <= y < 500 and 0 <= x < 800):
                continue   # on a pixel border or outside the band: not a fair place to look
            want = (int(k * cc + k), int(k * b + k), int(k * a + k))
            got = p.rgb(math.floor(x), math.floor(y))
            if got != want:
                errors.append("present %d, grid row %d col %d at (%.2f, %.2f): %s, want %s" % (n, r, col, x, y, got, want))
    # Logo: top-left at (400 - 160) + Cos(5n) x 40, y 10, placed on whole pixels as every sprite is.
    x = (400 - 160) + cos_deg(n * 5) * 40
    want_x = math.ceil(x - 0.5)
    def matches(ox):
        return sum(p.rgb(ox + lx, 10 + ly) == rgb for lx, ly, rgb in opaque)
    best = max(range(190, 291), key=matches)
    if best != want_x or matches(best) != len(opaque):
        errors.append("present %d: logo found at x %d (%d of %d pixels), want x %d" % (n, best, matches(best), len(opaque), want_x))
print("\n".join(errors) or "PASS")
sys.exit(1 if errors else 0)
EOF_PY
