#!/usr/bin/env bash
# Natively on a Wayland compositor (weston), a window the compositor stops showing (minimised with
# the button of the title bar the program draws; xdg-shell never tells the program so, the frame
# callbacks only stop) pauses the program as minimising does elsewhere: the intro's music is silent
# and no present is made until the window is shown again (weston's Super+Tab), and then both go on.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/weston.inc"
[ -n "${ZING_PULSE_SINK:-}" ] || skip "no PulseAudio null sink (run under scripts/with-display)"
command -v zenity >/dev/null || skip "no zenity (the question is answered through it)"
start_weston

# The maximum amplitude (0..1) of what the sink plays during the next $1 seconds.
record() {
    timeout "$1" parec --device="$ZING_PULSE_SINK.monitor" --format=s16le --rate=44100 \
        --channels=2 --raw "$OUT/rec.raw" || true
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$OUT/rec.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
louder() { awk -v a="${1:-0}" -v b="$2" 'BEGIN { exit !(a > b) }'; }
ticks() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
present_of() { sed -n "s/^zingorbals: $1 at present //p" "$OUT/stderr" | tail -1; }

start_wayland_program
wait_zenity 20 || fail "zenity's question never appeared: $(cat "$OUT/stderr")"
sleep 1
xdotool key Tab; sleep 0.3; xdotool key Return   # No: a window
win=$(wl_wait_window 800x600 20) || fail "no 800x600 window: $(wl_windows)"
sleep 1
music=$(record 3)
echo "shown: maximum amplitude $music"
louder "$music" 0.02 || fail "the intro is silent before it is hidden (${music:-none})"

wl_click $(minimise_button $win)
wait_stderr "unseen at present" 10 || fail "minimised, the program went on: $(cat "$OUT/stderr")"
wl_wait_gone 800x600 5 || fail "weston still shows the window"
unseen=$(present_of unseen)
t0=$(ticks)
hidden=$(record 4)
t1=$(ticks)
hz=$(getconf CLK_TCK)
echo "hidden at present $unseen: maximum amplitude $hidden, $((t1 - t0)) ticks of CPU in 4 s at $hz a second"
louder "$hidden" 0.02 && fail "the music goes on while the window is hidden ($hidden)"
[ $((t1 - t0)) -le $((hz / 5)) ] || fail "the program kept working while hidden ($((t1 - t0)) ticks)"
still_running
grep -q "seen again" "$OUT/stderr" && fail "seen again while hidden: $(cat "$OUT/stderr")"

xdotool keydown super key Tab keyup super   # weston's window switcher shows it again
wl_wait_window 800x600 10 >/dev/null || fail "Super+Tab did not show the window again: $(wl_windows)"
wait_stderr "seen again at present" 10 || fail "shown again, the program stays paused: $(cat "$OUT/stderr")"
seen=$(present_of "seen again")
[ "$seen" = "$unseen" ] || fail "presents made while hidden: unseen at $unseen, seen again at $seen"
again=$(record 3)
echo "seen again at present $seen: maximum amplitude $again"
louder "$again" 0.02 || fail "the music did not come back (${again:-none})"
# And the presents go on from there: Escape ends the intro, a second Escape the program.
xdotool key Escape; sleep 1
still_running
xdotool key Escape
expect_exit 0 15
echo "PASS"
