#!/usr/bin/env bash
# Full screen on screens of several sizes, each with a window manager: the display's own check
# (scale_check: a fixed scene, a screenshot of the screen against the frame scaled by the rule),
# then the real program answered Yes: its window covers the screen, the bars are black and the
# picture inside them is lit.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/fullscreen.inc"
SCALE_CHECK=$3
at_end stop_screen

for size in 800x600 1600x1200 1920x1080 3840x2160 640x480; do
    start_screen "$size" || fail "no screen of $size"
    "$SCALE_CHECK" || fail "scale_check on $size"

    ANSWER=yes
    start_program
    answer
    win=$(wait_window "$size" 20) || fail "no full-screen window on $size: $(title_windows)"
    sleep 1.5
    still_running
    import -window root "$OUT/full-$size.png" 2>/dev/null || fail "no screenshot on $size"
    w=${size%x*}; h=${size#*x}
    # The largest 4:3 box, centred; each bar is checked wholly black, the box lit somewhere.
    if [ $((w * 3)) -gt $((h * 4)) ]; then bw=$((h * 4 / 3)); bh=$h; else bw=$w; bh=$((w * 3 / 4)); fi
    bx=$(((w - bw) / 2)); by=$(((h - bh) / 2))
    lit() { convert "$OUT/full-$size.png" -crop "$1" +repage -format "%[fx:maxima]" info:; }
    [ "$(lit "${bw}x${bh}+${bx}+${by}")" != 0 ] || fail "the picture is black on $size"
    if [ "$bx" -gt 0 ]; then
        [ "$(lit "${bx}x${h}+0+0")" = 0 ] || fail "the left bar is not black on $size"
        [ "$(lit "${bx}x${h}+$((bx + bw))+0")" = 0 ] || fail "the right bar is not black on $size"
    fi
    if [ "$by" -gt 0 ]; then
        [ "$(lit "${w}x${by}+0+0")" = 0 ] || fail "the top bar is not black on $size"
        [ "$(lit "${w}x${by}+0+$((by + bh))")" = 0 ] || fail "the bottom bar is not black on $size"
    fi
    stop_program
    stop_screen
    echo "full screen on $size: ok"
done
echo "PASS"
