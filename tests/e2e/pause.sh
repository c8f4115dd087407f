#!/usr/bin/env bash
# The player's pause and mute, with a window manager. A recorded game replayed in the window: M
# silences the intro's music and M again brings it back; P freezes the run (no present, the picture
# standing still: the capture's frame of that present with PAUSED over it, also once the window
# is resized while paused, and the null sink silent), P again goes on, the Pause key the same in
# the game; the replay ends in the very state the capture tool reaches without any pause. Then a
# game played live under --record with a pause in it: what is pressed during the pause is not in
# the recording, a key held from before is let go, and the capture tool replays the recording to
# the live run's end.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/fullscreen.inc"
CAPTURE=$(dirname "$PROGRAM")/zingorbals-capture
[ -x "$CAPTURE" ] || fail "no zingorbals-capture beside $PROGRAM"
[ -n "${ZING_PULSE_SINK:-}" ] || skip "no PulseAudio null sink (run under scripts/with-display)"
at_end stop_screen
export ZINGORBALS_STATE_LINE=1 ZINGORBALS_WINDOW_INFO=1

# Prints the maximum amplitude (0..1) of what the sink plays during the next $1 seconds.
record() {
    timeout "$1" parec --device="$ZING_PULSE_SINK.monitor" --format=s16le --rate=44100 \
        --channels=2 --raw "$OUT/rec.raw" || true
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$OUT/rec.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
louder() { awk -v a="${1:-0}" -v b="$2" 'BEGIN { exit !(a > b) }'; }
shot() { import -window "$id" "$OUT/$1.png" 2>"$OUT/import.err" || fail "no screenshot $1: $(cat "$OUT/import.err")"; }
# The rows $2 of picture $1 as raw RGB, to compare.
rows() { convert "$1" -crop "$2" +repage -depth 8 rgb:- | md5sum; }
# Waits up to 5 s for the program to say $1 (a line of ZINGORBALS_WINDOW_INFO) a ${2:-1}th time
# and prints its present.
said() {
    local line
    for _ in $(seq 50); do
        line=$(grep "^zingorbals: $1 at present " "$OUT/stderr" | sed -n "${2:-1}p")
        [ -n "$line" ] && { echo "${line##* }"; return 0; }
        sleep 0.1
    done
    return 1
}

start_screen 1920x1440 || fail "no screen"

# The replayed game: a long intro (its music), then shots in play.
KEYS=$OUT/game.keys
{
    printf 'zingorbals-keys 1\nseed 2\nanswer no\n600 press Escape\n660 down Return\n664 up Return\n'
    { printf '744 down Right\n780 up Right\n790 down Up\n800 up Up\n810 down Left\n850 up Left\n'
      for f in $(seq 746 6 940); do echo "$f press Space"; done; } | sort -n -s -k1,1
    echo "950 press Escape"
} >"$KEYS"
want=$(ZINGORBALS_STATE_LINE=1 "$CAPTURE" --quiet --script "$KEYS") || fail "the capture of the game failed"

start_program --replay "$KEYS"
win=$(wait_window 800x600 20) || fail "--replay opened no 800x600 window"
id=${win%% *}
sleep 1

# M: silence at once, and the music back with M again.
music=$(record 1)
louder "$music" 0.02 || fail "the intro is silent before M (maximum amplitude ${music:-none})"
press m "$id"
sleep 0.3   # what the sound server holds already
muted=$(record 1.5)
louder "$muted" 0.0005 && fail "M left the intro heard (maximum amplitude $muted)"
press m "$id"
back=$(record 1)
louder "$back" 0.02 || fail "M again left the intro silent (maximum amplitude ${back:-none})"
echo "mute: the intro at $music, muted $muted, then $back"

# P: nothing advances and nothing is heard.
press p "$id"
n=$(said paused) || fail "P did not pause: $(cat "$OUT/stderr")"
sleep 0.3
shot paused
paused_sound=$(record 1.5)
shot paused-later
louder "$paused_sound" 0.0005 && fail "paused, the music goes on (maximum amplitude $paused_sound)"
[ "$(rows "$OUT/paused.png" 800x600+0+0)" = "$(rows "$OUT/paused-later.png" 800x600+0+0)" ] ||
    fail "paused, the picture changes"
"$CAPTURE" --quiet --script "$KEYS" --frames "$n" --out "$OUT/frames" >/dev/null || fail "no capture of present $n"
frame=$OUT/frames/$(printf 'frame_%06d.png' "$n")
# Around the sign (small, in the middle), the window shows the capture's frame of that present;
# on it, the word in white.
for band in 800x270+0+0 800x270+0+330 340x60+0+270 340x60+460+270; do
    [ "$(rows "$OUT/paused.png" "$band")" = "$(rows "$frame" "$band")" ] ||
        fail "paused at present $n, the window's $band is not the capture's present $n"
done
white=$(convert "$OUT/paused.png" -crop 120x44+340+278 +repage -fill black +opaque white -fill white -opaque white \
            -format "%[fx:round(mean*w*h)]" info:)
[ "$white" -gt 300 ] || fail "paused, no sign over the picture ($white white pixels)"
echo "pause: at present $n, the capture's frame with the sign ($white white pixels), silent ($paused_sound)"

# Resized while paused: the same frame, twice as large (whole pixels), the sign with it.
xdotool windowsize --sync "$id" 1600 1200
sleep 0.5
shot paused-large
convert "$frame" -scale 200% "$OUT/frame-large.png"
for band in 1600x540+0+0 1600x540+0+660; do
    [ "$(rows "$OUT/paused-large.png" "$band")" = "$(rows "$OUT/frame-large.png" "$band")" ] ||
        fail "paused and resized to 1600x1200, the window's $band is not the capture's present $n twice as large"
done
xdotool windowsize --sync "$id" 800 600
sleep 0.3
grep -q "playing again" "$OUT/stderr" && fail "the pause ended by itself: $(cat "$OUT/stderr")"

press p "$id"
again=$(said "playing again") || fail "P again did not end the pause"
resumed_at=$(date +%s%N)
[ "$again" = "$n" ] || fail "paused at present $n, playing again at present $again"
resumed=$(record 1)
louder "$resumed" 0.02 || fail "after the pause the intro is silent (maximum amplitude ${resumed:-none})"
echo "pause over at present $again; the music again at $resumed"

# The Pause key in the game, at about present 760 (60 a second from the end of the pause).
left=$(( (760 - again) * 1000 / 60 - ($(date +%s%N) - resumed_at) / 1000000 ))
[ "$left" -gt 0 ] && sleep "$(awk -v ms="$left" 'BEGIN { print ms / 1000 }')"
still_running
press Pause "$id"
n2=$(said paused 2) || fail "the Pause key did not pause"
sleep 1
press Pause "$id"
said "playing again" 2 >/dev/null || fail "the Pause key again did not end the pause"
echo "Pause: paused in the game at present $n2"
expect_exit 0 60
got=$(grep '^intro_frames' "$OUT/stdout") || fail "the replay printed no state line"
echo "replay with pauses: $got"
echo "capture:            $want"
[ "$got" = "$want" ] || fail "the replay with pauses ended in another state than the capture without"

# Live, recorded: Right held into a pause and let go there; Space, Left and a click in the pause.
REC=$OUT/live.keys
: >"$OUT/stderr"
open_window --record "$REC"
id=$WIN_ID
press Escape "$id"
sleep 1
press Return "$id"
sleep 2
xdotool keydown Right
sleep 0.3
xdotool key p
said paused >/dev/null || fail "P did not pause the live game"
xdotool keyup Right
for _ in 1 2 3; do xdotool key space; sleep 0.1; done
xdotool keydown Left
xdotool click 1
sleep 0.3
xdotool key p
said "playing again" >/dev/null || fail "P did not end the live game's pause"
sleep 0.3
xdotool keyup Left
sleep 0.3
press Escape "$id"
expect_exit 0 10
live=$(grep '^intro_frames' "$OUT/stdout") || fail "the live run printed no state line"
# Between the Return that started the game and the Escape that ended it, only Right.
after_return=$(awk '$3 == "Return" { on = 1 } on && /^[0-9]/ && $3 != "Return" && $3 != "Escape" { print $2, $3 }' "$REC" |
    paste -sd,)
[ "$after_return" = "down Right,up Right" ] &&
    ! grep -qE ' (click|P|M)$' "$REC" ||
    fail "the recording after Return holds: $after_return ($(grep -cE ' (click|P|M)$' "$REC") clicks, P or M)"
captured=$(ZINGORBALS_STATE_LINE=1 "$CAPTURE" --quiet --script "$REC") || fail "the capture of the live recording failed"
[ "$captured" = "$live" ] || fail "the live game ended in $live, its recording replays to $captured"
echo "live: the recording between Return and Escape holds $after_return; replayed to $live"
echo "PASS"
