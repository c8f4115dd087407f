#!/bin/bash
# What goes wrong around a capture: empty option values, scripts that are not key scripts or not
# files, a capture that nothing would end, Ctrl-C and failed writes (status 2, a finished WAV, no
# temporary files), recordings' answer and seed (the options win), the key names in --help.
. "$(dirname "$0")/common.inc"

mkdir "$OUT/dir"
printf 'zingorbals-keys 1\nseed 2\nanswer no\n10 press Escape\n' >"$OUT/intro.keys"
printf '10 down Up\n' >"$OUT/endless.keys"
head -c 300 "$CAPTURE" >"$OUT/binary.keys"
truncate -s 17M "$OUT/huge.keys"
mkdir -p "$OUT/png/frame_000002.png"   # a directory where a picture is to go

# options | status | what the message must say
while IFS='|' read -r args want message; do
    eval "set -- $args"   # '' is an empty argument
    "$CAPTURE" --quiet "$@" >"$OUT/stdout" 2>"$OUT/stderr"
    status=$?
    [ $status = "$want" ] || fail "$args: status $status, want $want ($(cat "$OUT/stderr"))"
    grep -q -- "$message" "$OUT/stderr" || fail "$args: message \"$(cat "$OUT/stderr")\" does not say \"$message\""
    LC_ALL=C grep -q '[^ -~]' "$OUT/stderr" && fail "$args: raw bytes in the message: $(od -c "$OUT/stderr" | head -3)"
    grep -qE '\.(video\.mp4|sound\.wav|video-......\.mp4|sound-......\.wav)' "$OUT/stderr" &&
        fail "$args: a temporary file named: $(cat "$OUT/stderr")"
done <<EOF_CASES
--stop 0|2|--stop takes a present count 1..999999999
--stop 99999999999999999999|2|--stop takes a present count 1..999999999
--stop 1000000000|2|--stop takes a present count 1..999999999
--stop 3 --out ''|2|--out needs a directory
--stop 3 --frames ''|2|--frames needs a frame list
--stop 3 --wav ''|2|--wav needs a file
--stop 3 --video ''|2|--video needs a file
--stop 3 --script ''|2|--script needs a file
--stop 3 --script $OUT/dir|2|$OUT/dir is not a regular file
--stop 3 --script /dev/zero|2|/dev/zero is not a regular file
--stop 3 --script $OUT/huge.keys|2|$OUT/huge.keys is too large
--stop 3 --script $OUT/binary.keys|2|$OUT/binary.keys: line 1:
--wav $OUT/none.wav|2|no script and no --stop
--script $OUT/endless.keys|2|the script never ends the program and no --stop: nothing would end the capture (give --stop N, e.g. --stop 10)
--script $OUT/intro.keys --wav $OUT/intro.wav|2|the script ends at present 10 without ending the program
--stop 5 --frames 1-5 --out $OUT/png --wav $OUT/png.wav|2|cannot write $OUT/png/frame_000002.png
--stop 5 --video $OUT/dir/none/v.mp4|2|cannot write $OUT/dir/none/v.mp4
--stop 5 --wav $OUT/ok.wav --video $OUT/dir/none/v.mp4|2|cannot write $OUT/dir/none/v.mp4
EOF_CASES
[ ! -e "$OUT/none.wav" ] || fail "a refused capture wrote its WAV"
# Nothing left behind by the failed video, and the WAVs finished up to their last whole present.
[ -z "$(ls "$OUT/dir")" ] || fail "temporary files left: $(ls "$OUT/dir")"
check "$OUT" <<'EOF_PY'
import sys, frames
out = sys.argv[1]
for name, presents in (("intro.wav", 9), ("png.wav", None)):
    rate, channels, s = frames.wav_samples(out + "/" + name)
    assert len(s) % (2 * 735) == 0 and len(s) > 0, "%s: %d samples, not whole presents" % (name, len(s))
    if presents:
        assert len(s) == 2 * 735 * presents, "%s: %d presents of sound, want %d" % (name, len(s) // 1470, presents)
print("PASS: WAVs finished")
EOF_PY

# Ctrl-C, a termination request, the terminal closed: status 128 + the signal, the WAV finished,
# the video's temporary files gone, and the user's files of the names they once had untouched.
for case in INT:130:interrupted TERM:143:terminated HUP:129:hang-up; do
    IFS=: read -r sig want words <<<"$case"
    echo "mine" >"$OUT/$sig.mp4.video.mp4"
    echo "mine" >"$OUT/$sig.mp4.sound.wav"
    "$CAPTURE" --quiet --stop 100000 --wav "$OUT/$sig.wav" --video "$OUT/$sig.mp4" 2>"$OUT/$sig.err" &
    pid=$!
    for _ in $(seq 1 100); do
        [ -s "$OUT/$sig.wav" ] && [ "$(stat -c %s "$OUT/$sig.wav")" -gt 100000 ] && break
        sleep 0.1
    done
    kill -"$sig" $pid
    wait $pid
    status=$?
    [ $status = "$want" ] || fail "SIG$sig: status $status, want $want ($(cat "$OUT/$sig.err"))"
    grep -q "$words after present" "$OUT/$sig.err" || fail "SIG$sig said: $(cat "$OUT/$sig.err")"
    left=$(ls "$OUT" | grep "^$sig\.mp4" | sort | paste -sd' ')
    [ "$left" = "$sig.mp4.sound.wav $sig.mp4.video.mp4" ] || fail "SIG$sig left: $left"
    for f in "$OUT/$sig.mp4.video.mp4" "$OUT/$sig.mp4.sound.wav"; do
        [ "$(cat "$f")" = mine ] || fail "SIG$sig: the user's ${f##*/} was overwritten"
    done
    check "$OUT/$sig.wav" <<'EOF_PY'
import os, sys, struct, frames
path = sys.argv[1]
head = open(path, "rb").read(44)
riff, data = struct.unpack("<I", head[4:8])[0], struct.unpack("<I", head[40:44])[0]
size = os.path.getsize(path)
assert riff == size - 8 and data == size - 44, "header sizes %d, %d for a file of %d bytes" % (riff, data, size)
assert data % (735 * 4) == 0 and data > 0, "%d bytes of sound: not whole presents" % data
print("PASS: %s WAV of %d presents" % (path, data // (735 * 4)))
EOF_PY
done

# The intro's Escape and a close at the same present end the program there: the script's end
# agrees with it (the close ends the game's first present).
printf '50 press Escape\n50 close\n' >"$OUT/escape_close.keys"
line=$(ZINGORBALS_STATE_LINE=1 "$CAPTURE" --quiet --script "$OUT/escape_close.keys" 2>"$OUT/stderr") ||
    fail "Escape and close at present 50: status $?, said $(cat "$OUT/stderr")"
[[ "$line" == "intro_frames 49 game_frames 1 "* ]] || fail "Escape and close at present 50 ended at: $line"

# A script stamped for months is said to take that long before the capture starts.
printf '999999999 press Escape\n' >"$OUT/months.keys"
timeout -s TERM 3 "$CAPTURE" --quiet --script "$OUT/months.keys" 2>"$OUT/stderr"
status=$?
[ $status = 124 ] && grep -q "the script goes on to present 999999999, 4629 h 37 min of play" "$OUT/stderr" ||
    fail "a script to present 999999999: status $status, said $(cat "$OUT/stderr")"

# A recording's answer and seed are used; the options win over them.
printf 'zingorbals-keys 1\nanswer cancel\nseed 2\n' >"$OUT/cancel.keys"
capture --script "$OUT/cancel.keys" --frames all --out "$OUT/cancel"
[ -z "$(ls "$OUT/cancel")" ] || fail "the recording's answer cancel was not used"
capture --script "$OUT/intro.keys" --frames 12 --out "$OUT/script_seed" --stop 12
capture --script "$OUT/intro.keys" --seed 2 --frames 12 --out "$OUT/option_seed" --stop 12
capture --script "$OUT/intro.keys" --seed 1 --frames 12 --out "$OUT/other_seed" --stop 12
cmp -s "$OUT/script_seed/frame_000012.png" "$OUT/option_seed/frame_000012.png" || fail "the recording's seed 2 was not used"
cmp -s "$OUT/script_seed/frame_000012.png" "$OUT/other_seed/frame_000012.png" && fail "--seed 1 did not win over the recording's seed"

"$CAPTURE" --help >"$OUT/help"
grep -q 'Keys: Escape, Return (or Enter), Space, Left, Up, Right' "$OUT/help" || fail "--help does not list the keys"
echo "PASS"
