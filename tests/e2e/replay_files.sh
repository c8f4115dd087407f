#!/usr/bin/env bash
# What --replay makes of the files it is given: a script without a seed line plays the game the
# capture tool plays from it (seed 1), also written with a byte-order mark and CRLF line ends; a
# file with nothing to replay is refused before any window opens.
. "$(dirname "$0")/common.inc"
CAPTURE=$(dirname "$PROGRAM")/zingorbals-capture
[ -x "$CAPTURE" ] || fail "no zingorbals-capture beside $PROGRAM"

# Leaves the intro, starts a game, fires once and quits: the asteroids' places depend on the seed.
printf 'answer no\n10 press Escape\n20 press Return\n90 press Space\n150 press Escape\n' >"$OUT/seedless.keys"
printf '\357\273\277zingorbals-keys 1\r\nanswer no\r\n10 press Escape\r\n20 press Return\r\n90 press Space\r\n150 press Escape\r\n' \
    >"$OUT/bom.keys"
export ZINGORBALS_STATE_LINE=1
captured=$("$CAPTURE" --quiet --script "$OUT/seedless.keys") || fail "the capture of the script failed"
echo "capture: $captured"
for file in seedless bom; do
    start_program --replay "$OUT/$file.keys"
    expect_exit 0 60
    replayed=$(grep '^intro_frames' "$OUT/stdout") || fail "$file: the replay printed no state line"
    [ "$replayed" = "$captured" ] || fail "$file: the replay ended in another game: $replayed"
    echo "ok: $file replays the capture's game"
done

# Nothing to replay: status 2, one message naming the file, no window and no question.
: >"$OUT/empty.keys"
printf 'zingorbals-keys 1\n' >"$OUT/header.keys"
printf 'zingorbals-keys 1\nseed 4\n# no answer, no events\n' >"$OUT/seed.keys"
for file in empty header seed; do
    status=0
    timeout 10 "$PROGRAM" --replay "$OUT/$file.keys" >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
    [ $status = 2 ] || fail "--replay $file.keys: status $status, want 2 ($(cat "$OUT/stderr"))"
    [ "$(cat "$OUT/stderr")" = "zingorbals: $OUT/$file.keys holds no events and no answer: nothing to replay" ] ||
        fail "--replay $file.keys: $(cat "$OUT/stderr")"
    echo "ok: $(cat "$OUT/stderr")"
done
echo "PASS"
