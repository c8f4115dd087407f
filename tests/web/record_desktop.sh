#!/usr/bin/env bash
# A short game played with xdotool in the desktop program under --record, for the page to replay:
#   tests/web/record_desktop.sh PROGRAM RECORDING
# Prints the state line the game ended in. Needs the display scripts/with-display provides.
. "$(dirname "$0")/../e2e/common.inc" "$1" ""
keys=$2
export ZINGORBALS_STATE_LINE=1
command -v xdotool >/dev/null || fail "no xdotool"

open_window --record "$keys"
xdotool windowfocus --sync "$WIN_ID" 2>/dev/null || true
sleep 1
xdotool key Escape          # the intro ends
sleep 1
xdotool key Return          # a game starts
sleep 2.5                   # the new ship's shield goes down
for _ in 1 2 3; do
    still_running
    xdotool keydown Right; for _ in 1 2 3; do xdotool key space; sleep 0.1; done; xdotool keyup Right
    xdotool keydown Up; sleep 0.3; xdotool keyup Up
    for _ in 1 2 3; do xdotool key space; sleep 0.1; done
done
xdotool key Escape          # the game ends
expect_exit 0 20
grep '^intro_frames' "$OUT/stdout" || fail "the live run printed no state line"
rm -rf "$OUT"
