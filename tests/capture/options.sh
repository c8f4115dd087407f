#!/bin/bash
# Bad options and scripts give a clear error and exit status 2; failed writes are reported;
# --stop N ends after present N with status 0; the start-up answer Cancel ends at once.
. "$(dirname "$0")/common.inc"

printf '10 press Escape\n' >"$OUT/good.keys"
printf '10 press Escape\n20 hold Return\n' >"$OUT/verb.keys"
printf '10 press Escape\n20 down Tab\n' >"$OUT/key.keys"
printf 'x press Escape\n' >"$OUT/frame.keys"
printf '10 down Up now\n' >"$OUT/extra.keys"

# option | what the message must name
while IFS='|' read -r args message; do
    set -f
    "$CAPTURE" --quiet --stop 3 $args >"$OUT/stdout" 2>"$OUT/stderr"
    status=$?
    set +f
    [ $status = 2 ] || fail "$args: status $status, want 2"
    grep -q -- "$message" "$OUT/stderr" || fail "$args: message \"$(cat "$OUT/stderr")\" does not say \"$message\""
done <<EOF_CASES
--bogus|unknown option --bogus
--answer maybe|--answer
--seed -1|--seed
--seed 99999999999|--seed
--frames 5-2|bad frame list
--frames 1,,3|bad frame list
--frames 1,2,|bad frame list "1,2," at ""
--frames 1000000000|presents 0..999999999
--frames 99999999999999999999|presents 0..999999999
--stop 5|--stop is given twice
--script $OUT/good.keys --script $OUT/good.keys|--script is given twice
--answer no --answer yes|--answer is given twice
--wav $OUT/a.wav --wav $OUT/b.wav|--wav is given twice
--jobs 0|--jobs takes a number of processes 1..64
--jobs 65|--jobs takes a number of processes 1..64
--jobs two|--jobs takes a number of processes 1..64
--jobs 2 --jobs 2|--jobs is given twice
--frames x|bad frame list
--stop 0|--stop
--stop ten|--stop
--seed|missing value after --seed
--script $OUT/none.keys|cannot read the script
--script $OUT/verb.keys|line 2: unknown action
--script $OUT/key.keys|line 2: unknown key
--script $OUT/frame.keys|line 1: expected a frame number
--script $OUT/extra.keys|line 1: unexpected
--wav /nonexistent/a.wav|cannot write /nonexistent/a.wav
--frames 1 --out /proc/capture|cannot make /proc/capture
EOF_CASES

# --video with no ffmpeg to be found: refused at once, saying where it was looked for, nothing written.
mkdir -p "$OUT/no-ffmpeg"
PATH="$OUT/no-ffmpeg" "$CAPTURE" --quiet --stop 3 --video "$OUT/v.mp4" 2>"$OUT/stderr"
status=$?
[ $status = 2 ] && grep -q -- "--video needs ffmpeg on PATH" "$OUT/stderr" ||
    fail "--video without ffmpeg: status $status, said \"$(cat "$OUT/stderr")\""
[ -z "$(ls "$OUT" | grep '^v\.mp4')" ] || fail "--video without ffmpeg left $(ls "$OUT" | grep '^v\.mp4')"

# A full disk: the WAV cannot be finished.
if [ -w /dev/full ]; then
    "$CAPTURE" --quiet --wav /dev/full --stop 30 2>"$OUT/stderr"
    [ $? = 2 ] && grep -q "cannot" "$OUT/stderr" || fail "writing the WAV to a full disk was not reported: $(cat "$OUT/stderr")"
fi

# --stop: presents 1..N and no more, status 0, a WAV of exactly N presents.
capture --frames all --out "$OUT/stop" --wav "$OUT/stop.wav" --stop 5
[ "$(ls "$OUT/stop")" = "$(printf 'frame_%06d.png\n' 1 2 3 4 5)" ] || fail "--stop 5 saved $(ls "$OUT/stop")"
[ "$(stat -c %s "$OUT/stop.wav")" = $((44 + 5 * 735 * 4)) ] || fail "WAV of $(stat -c %s "$OUT/stop.wav") bytes for 5 presents"

# Cancel ends before the display opens: status 0, no frame.
capture --answer cancel --frames all --out "$OUT/cancel" --stop 5
[ -z "$(ls "$OUT/cancel")" ] || fail "--answer cancel drew frames"
echo "PASS"
