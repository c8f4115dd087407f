#!/usr/bin/env bash
# No opens an 800 x 600 window titled "Quarnelith Intro" with music; Escape leaves the intro
# (the program goes on), a second Escape ends the program with status 0.
. "$(dirname "$0")/common.inc"
open_window
id=$WIN_ID

# The music: record the null sink's monitor while the intro plays.
if [ -n "${ZING_PULSE_SINK:-}" ]; then
    timeout 5 parec --device="$ZING_PULSE_SINK.monitor" --format=s16le --rate=44100 --channels=2 \
        --raw "$OUT/music.raw" || true
    amp=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$OUT/music.raw" -n stat 2>&1 |
        awk '/Maximum amplitude/ {print $3}')
    echo "music: maximum amplitude $amp"
    awk -v a="${amp:-0}" 'BEGIN { exit !(a > 0.02) }' || fail "the intro is silent (max amplitude ${amp:-none})"
fi
still_running
import -window "$id" "$OUT/intro.png" 2>/dev/null || true

press Escape "$id"
sleep 1.5
still_running
[ -n "$(title_windows)" ] || fail "the window closed when the intro ended"

press Escape "$id"
expect_exit 0 10
echo "PASS"
