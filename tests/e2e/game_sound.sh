#!/usr/bin/env bash
# The sound through the hand-over: the intro plays music, after the intro the music stops, and
# shots fired in a game are heard on the sound device.
. "$(dirname "$0")/common.inc"
[ -n "${ZING_PULSE_SINK:-}" ] || skip "no PulseAudio null sink (run under scripts/with-display)"
open_window
id=$WIN_ID

# Prints the maximum amplitude (0..1) of what the sink plays during the next $1 seconds.
record() {
    timeout "$1" parec --device="$ZING_PULSE_SINK.monitor" --format=s16le --rate=44100 \
        --channels=2 --raw "$OUT/rec.raw" || true
    echo "recorded $(stat -c %s "$OUT/rec.raw") bytes" >&2
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$OUT/rec.raw" -n stat 2>&1 |
        awk '/Maximum amplitude/ {print $3}'
}
louder() { awk -v a="${1:-0}" -v b="$2" 'BEGIN { exit !(a > b) }'; }

music=$(record 5)
echo "intro: maximum amplitude $music"
louder "$music" 0.02 || fail "the intro is silent (max amplitude ${music:-none})"
still_running
press Escape "$id"          # end of the intro: the music is paused for good
sleep 1
# The title screen is silent: its rocks only drift. (Not the game: a rock that drifts into the
# ship once its shield is down would be heard.)
quiet=$(record 3)
echo "title screen: maximum amplitude $quiet"
louder "$quiet" 0.02 && fail "the music goes on after the intro (max amplitude $quiet)"
still_running
press Return "$id"          # a game starts; the ship can fire once its shield is down (80 frames)

( for _ in $(seq 1 12); do press space "$id"; sleep 0.3; done ) &
shots=$!
loud=$(record 5)
wait "$shots"
echo "shots: maximum amplitude $loud"
louder "$loud" 0.02 || fail "the shots are silent (max amplitude ${loud:-none})"
still_running

press Escape "$id"
expect_exit 0 10
echo "PASS"
