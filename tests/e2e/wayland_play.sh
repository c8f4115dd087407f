#!/usr/bin/env bash
# Natively on a Wayland compositor (weston), in a window: the intro's picture is one of the capture
# tool's frames pixel for pixel, keys reach the program (Escape ends the intro, Return starts a
# game), Alt+Enter switches to full screen and back without starting a game, and the close button
# of the title bar the program draws ends the game with status 0.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/weston.inc"
command -v zenity >/dev/null || skip "no zenity (the question is answered through it)"
CAPTURE=$(dirname "$PROGRAM")/zingorbals-capture
[ -x "$CAPTURE" ] || fail "no zingorbals-capture beside $PROGRAM"
start_weston
KEYS=$OUT/intro.keys

start_wayland_program --record "$KEYS"
wait_zenity 20 || fail "zenity's question never appeared: $(cat "$OUT/stderr")"
sleep 1
xdotool key Tab; sleep 0.3; xdotool key Return   # No: a window
win=$(wl_wait_window 800x600 20) || fail "no 800x600 window: $(wl_windows)"
set -- $win; wx=$1; wy=$2
wl_pointer 0 0   # weston draws the pointer into its pictures: over its panel, never over the window
sleep 2

# The intro photographed while the program is stopped between Return going down and up (the intro
# does not read Return), so the picture is one whole frame of the presents between them.
xdotool keydown Return; sleep 0.3
kill -STOP "$PID"; sleep 0.3
wl_shot intro
kill -CONT "$PID"; sleep 0.3
xdotool keyup Return; sleep 0.5
crop_rgb intro "800x600+$wx+$wy" "$OUT/intro.rgb"

# Keys: Escape ends the intro, Return starts a game.
shown_screen() {
    wl_shot "$1"
    set -- $(wl_windows | awk '$3 == 800 && $4 == 600' | head -1) "$1"
    [ $# -eq 5 ] || { echo "no 800x600 window"; return; }
    screen_at "$5" "$1" "$2"
}
on_title() { [ "$(shown_screen "$1")" = title ]; }
xdotool key Escape; sleep 1.5
on_title title || fail "Escape did not end the intro"
xdotool key alt+Return
wl_wait_window full 10 >/dev/null || fail "Alt+Enter made no full screen: $(wl_windows)"
sleep 1; still_running
xdotool key alt+Return
wl_wait_window 800x600 10 >/dev/null || fail "Alt+Enter did not come back to the window: $(wl_windows)"
sleep 1
on_title after-alt-enter || fail "Alt+Enter on the title screen started a game"
xdotool key Return; sleep 1.5
[ "$(shown_screen play)" = play ] || fail "Return did not start a game"
xdotool key Escape
expect_exit 0 15
echo "keys, Alt+Enter both ways, Escape's status 0: ok"

# The close button of the title bar: in the intro it ends the intro, in the game the program.
# (A run of its own: with SDL 2.32, once the window has been full screen and back, weston hands
# the clicks on the title bar to the picture instead.)
start_wayland_program
wait_zenity 20 || fail "zenity's question never appeared: $(cat "$OUT/stderr")"
sleep 1
xdotool key Tab; sleep 0.3; xdotool key Return   # No: a window
win=$(wl_wait_window 800x600 20) || fail "no 800x600 window: $(wl_windows)"
sleep 2
wl_click $(close_button $win)
sleep 1.5
still_running
on_title closed-intro || fail "the close button did not end the intro"
wl_click $(close_button $win)
expect_exit 0 15
echo "the close button: ends the intro, then the program with status 0"

# The recording's Return held: the presents the picture can be; the capture's frames among them.
range=$(awk '$2 == "down" && $3 == "Return" { d = $1 } $2 == "up" && $3 == "Return" && d { print d "-" $1; exit }' "$KEYS")
[ -n "$range" ] || fail "the recording holds no Return: $(cat "$KEYS")"
"$CAPTURE" --quiet --script "$KEYS" --frames "$range" --out "$OUT/frames" --stop "${range#*-}" >/dev/null ||
    fail "the capture of the recording failed"
match=""
for n in $(seq "${range%-*}" "${range#*-}"); do
    convert "$OUT/frames/$(printf 'frame_%06d.png' "$n")" -depth 8 rgb:"$OUT/frame.rgb"
    cmp -s "$OUT/intro.rgb" "$OUT/frame.rgb" && { match=$n; break; }
done
[ -n "$match" ] || fail "the intro's picture on Wayland equals none of the capture's presents $range (intro.png)"
echo "the intro on Wayland = the capture's present $match (of $range)"
echo "PASS"
