#!/usr/bin/env bash
# A window the player resizes or maximises, with a window manager: the display's own check
# (scale_check: a fixed scene in a window the window manager resizes, or maximises, against the
# frame scaled by the rule), then the real program: its window opens at 800 x 600 and may be made
# larger or smaller (its size hints), a maximised one holds the picture centred between black bars,
# and back from full screen a window is as the player left it, resized or maximised.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/fullscreen.inc"
SCALE_CHECK=$3
WM_MAXIMISE=$4
at_end stop_screen

start_screen 1920x1440 || fail "no screen"
# Whole multiples (a wide window: 1:1 with bars beside; twice) and not (a half-again, a shrink).
for size in 1000x600 1600x1200 1200x1000 500x700; do
    "$SCALE_CHECK" window "$size" || fail "scale_check in a window resized to $size"
done
"$SCALE_CHECK" maximised || fail "scale_check in a maximised window"

open_window
id=$WIN_ID
hints=$(xprop -id "$id" WM_NORMAL_HINTS)
echo "$hints" | grep -q "program specified minimum size: 200 by 150" && ! echo "$hints" | grep -q "maximum size" ||
    fail "the window's size hints do not let it be resized: $hints"
size() { set -- $(geometry_of "$id"); echo "$1x$2"; }
# Waits up to 5 s for the window's size to become $1.
becomes() {
    for _ in $(seq 50); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
toggle() {
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key alt+Return
}

"$WM_MAXIMISE" "$id"
for _ in $(seq 50); do [ "$(size)" != 800x600 ] && break; sleep 0.1; done
sleep 1
max=$(size)
w=${max%x*}; h=${max#*x}
[ "$w" -gt 800 ] && [ "$h" -gt 600 ] || fail "maximised, the window is $max"
import -window "$id" "$OUT/maximised.png" 2>/dev/null || fail "no screenshot of the maximised window"
# The largest 4:3 box, centred; each bar wholly black, the box lit somewhere.
if [ $((w * 3)) -gt $((h * 4)) ]; then bw=$((h * 4 / 3)); bh=$h; else bw=$w; bh=$((w * 3 / 4)); fi
bx=$(((w - bw) / 2)); by=$(((h - bh) / 2))
lit() { convert "$OUT/maximised.png" -crop "$1" +repage -format "%[fx:maxima]" info:; }
[ "$(lit "${bw}x${bh}+${bx}+${by}")" != 0 ] || fail "the maximised window's picture is black"
[ "$bx" -gt 2 ] && { [ "$(lit "$((bx - 1))x${h}+0+0")" = 0 ] && [ "$(lit "$((bx - 1))x${h}+$((bx + bw + 1))+0")" = 0 ] ||
    fail "the bars beside the picture in the maximised window ($max) are not black"; }
[ "$by" -gt 2 ] && { [ "$(lit "${w}x$((by - 1))+0+0")" = 0 ] && [ "$(lit "${w}x$((by - 1))+0+$((by + bh + 1))")" = 0 ] ||
    fail "the bars above and below the picture in the maximised window ($max) are not black"; }
echo "maximised: $max, the picture ${bw}x${bh} at $bx,$by between black bars"

toggle
becomes 1920x1440 || fail "Alt+Enter from the maximised window gave $(size), not full screen"
toggle
becomes "$max" || fail "back from full screen the window is $(size), not maximised ($max) as it was"
"$WM_MAXIMISE" "$id" restore
becomes 800x600 || fail "the maximised window given back its size is $(size), not 800x600"
xdotool windowsize --sync "$id" 1000 700
becomes 1000x700 || fail "the window resized to 1000x700 is $(size)"
toggle
becomes 1920x1440 || fail "Alt+Enter from the resized window gave $(size), not full screen"
toggle
becomes 1000x700 || fail "back from full screen the window is $(size), not 1000x700 as the player left it"
echo "back from full screen: maximised, then resized, as they were"
still_running
press Escape "$id"; sleep 1; press Escape "$id"
expect_exit 0 10
echo "PASS"
