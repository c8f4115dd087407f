#!/usr/bin/env bash
# A game of over 30 s played with xdotool under --record (turning, thrust, volleys, some hits); the
# capture tool renders the recording, and at each of three moments pinned during play (the program
# stopped, the window photographed) one of the capture's frames equals the window's pixels. The
# capture and --replay end the game in the very state the live run ended in.
. "$(dirname "$0")/common.inc"
CAPTURE=$(dirname "$PROGRAM")/zingorbals-capture
[ -x "$CAPTURE" ] || fail "no zingorbals-capture beside $PROGRAM"
export ZINGORBALS_STATE_LINE=1
KEYS=$OUT/game.keys

open_window --record "$KEYS"
id=$WIN_ID
xdotool windowfocus --sync "$id" 2>/dev/null || true
key() { xdotool "$@"; }

# Photographs the window at a present between Return going down and going up again (play does
# not read Return), while the program is stopped, so the picture is one whole frame.
pins=0
pin() {
    key keydown Return
    sleep 0.25
    kill -STOP "$PID"
    sleep 0.2
    import -window "$id" "$OUT/pin$pins.png" || fail "no screenshot"
    kill -CONT "$PID"
    sleep 0.25
    key keyup Return
    pins=$((pins + 1))
}
volley() {   # N taps of Space, a tenth of a second apart
    for _ in $(seq 1 "$1"); do key key space; sleep 0.1; done
}

sleep 1
key key Escape          # the intro ends
sleep 1
key key Return          # a game starts
sleep 2.5               # the new ship's shield goes down
start=$(date +%s)
round=0
while [ $(($(date +%s) - start)) -lt 32 ]; do
    still_running
    key keydown Right; volley 4; key keyup Right
    volley 3
    key keydown Up; sleep 0.3; key keyup Up
    key keydown Left; volley 5; key keyup Left
    key keydown Right key keydown Up; sleep 0.2; key keyup Up; volley 2; key keyup Right
    round=$((round + 1))
    [ $round = 2 ] || [ $round = 5 ] || [ $round = 8 ] && pin
done
[ $pins -ge 3 ] || pin
key key Escape          # the game ends
expect_exit 0 20
live=$(grep '^intro_frames' "$OUT/stdout") || fail "the live run printed no state line"
echo "live:    $live"

# The recording: its header, the answer and a seed, and the play.
head -1 "$KEYS" | grep -qx 'zingorbals-keys 1' || fail "recording's first line: $(head -1 "$KEYS")"
grep -qx 'answer no' "$KEYS" || fail "no answer in the recording"
grep -qE '^seed [0-9]+$' "$KEYS" || fail "no seed in the recording"
for event in 'press Escape|down Escape' 'down Right' 'up Up' 'down Space|press Space'; do
    grep -qE "^[0-9]+ ($event)" "$KEYS" || fail "no \"$event\" in the recording"
done
echo "recording: $(grep -c '^[0-9]' "$KEYS") events over $(tail -1 "$KEYS" | cut -d' ' -f1) presents"
score=$(echo "$live" | sed -E 's/.* score ([0-9]+) .*/\1/')
[ "$score" -gt 0 ] || fail "no hit in the game: $live"

# The presents each picture can be: between its Return going down and going up (the last ones: a
# slow machine may have split the Return that started the game over two batches as well).
held=$(awk '$2 == "down" && $3 == "Return" { d = $1 } $2 == "up" && $3 == "Return" && d { print d "-" $1; d = 0 }' "$KEYS")
ranges=$(echo "$held" | tail -n $pins | paste -sd,)
[ "$(echo "$held" | wc -l)" -ge $pins ] || fail "$pins pictures, but Return held only at $held"
captured=$("$CAPTURE" --quiet --script "$KEYS" --frames "$ranges" --out "$OUT/frames") ||
    fail "the capture of the recording failed"
echo "capture: $captured"
[ "$captured" = "$live" ] || fail "the capture ended in another state than the live run"

for p in $(seq 0 $((pins - 1))); do
    range=$(echo "$ranges" | cut -d, -f$((p + 1)))
    convert "$OUT/pin$p.png" -depth 8 rgb:"$OUT/pin.rgb"
    [ "$(stat -c %s "$OUT/pin.rgb")" = $((800 * 600 * 3)) ] || fail "picture $p is not 800x600"
    match=""
    for n in $(seq "${range%-*}" "${range#*-}"); do
        convert "$OUT/frames/$(printf 'frame_%06d.png' "$n")" -depth 8 rgb:"$OUT/frame.rgb"
        cmp -s "$OUT/pin.rgb" "$OUT/frame.rgb" && { match=$n; break; }
    done
    [ -n "$match" ] || fail "picture $p of the window equals none of the capture's presents $range"
    echo "picture $p = capture's present $match (of $range)"
done

# The replay plays the recording in the window, in real time, to the same end.
start_program --replay "$KEYS"
wait_window 800x600 20 >/dev/null || fail "--replay opened no window"
expect_exit 0 180
replayed=$(grep '^intro_frames' "$OUT/stdout") || fail "the replay printed no state line"
echo "replay:  $replayed"
[ "$replayed" = "$live" ] || fail "the replay ended in another state than the live run"
echo "PASS"
