#!/usr/bin/env bash
# With a window manager: Alt+Enter and F11 toggle the window and desktop full screen, and on the
# title screen the Enter of Alt+Enter starts no game; a window minimised during play stops the
# program (no drawing, next to no CPU) and the game goes on where it was when shown again.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/fullscreen.inc"
at_end stop_screen

start_screen 1280x800 || fail "no screen"
open_window
id=$WIN_ID
press Escape "$id"   # to the title screen
sleep 1

shot() { import -window "$id" "$OUT/$1.png" 2>"$OUT/import.err" || fail "no screenshot $1: $(cat "$OUT/import.err")"; }
on_title() { shot "$1"; [ "$(screen_at "$1")" = title ]; }
on_title title || fail "not on the title screen before the toggles"

toggle() {   # toggle KEYS WANT: press the keys, wait for the window to become WANT (WxH)
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key "$1"
    wait_window "$2" 10 >/dev/null || fail "$1 did not make the window $2: $(title_windows)"
    sleep 0.5
    still_running
}
toggle alt+Return 1280x800
import -window root "$OUT/full.png" 2>/dev/null
# 1280 x 800 holds a 1067 x 800 picture at x 106: black bars either side, the picture lit.
[ "$(convert "$OUT/full.png" -crop 106x800+0+0 +repage -format '%[fx:maxima]' info:)" = 0 ] ||
    fail "the left bar is not black"
[ "$(convert "$OUT/full.png" -crop 1067x800+106+0 +repage -format '%[fx:maxima]' info:)" != 0 ] ||
    fail "the picture is black"
toggle alt+Return 800x600
on_title after-alt-enter || fail "Alt+Enter on the title screen started a game"
toggle F11 1280x800
toggle F11 800x600
on_title after-f11 || fail "F11 left the title screen"

# Play, then minimise, both while the new ship's shield is up: a rock that crashed into it between
# the pictures would change the spare ships in the status line.
press Return "$id"
sleep 1
shot before
[ "$(screen_at before)" = play ] || fail "Return did not start a game"
xdotool windowminimize --sync "$id" 2>/dev/null || xdotool windowminimize "$id"
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
t0=$(ticks)
sleep 10
t1=$(ticks)
hz=$(getconf CLK_TCK)
echo "minimised for 10 s: $((t1 - t0)) ticks of CPU at $hz a second"
# Drawing and pacing 600 frames would take a fifth of a core or more.
[ $((t1 - t0)) -le $((hz / 2)) ] || fail "the program kept working while minimised ($((t1 - t0)) ticks)"
still_running
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowmap "$id"
sleep 0.3
shot after
# Score, level and the spare ships are where they were: the game waited.
for region in 400x60+100+0; do
    a=$(convert "$OUT/before.png" -crop "$region" +repage rgb:- | md5sum)
    b=$(convert "$OUT/after.png" -crop "$region" +repage rgb:- | md5sum)
    [ "$a" = "$b" ] || fail "the status line changed while minimised"
done
[ "$(screen_at after)" = play ] || fail "the game ended while minimised"

press Escape "$id"
expect_exit 0 10
echo "PASS"
