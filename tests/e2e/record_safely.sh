#!/usr/bin/env bash
# --record never costs the player an earlier recording: Cancel, no display or a signal while the
# question waits leave it as it was, with nothing left beside it. Once the game runs the new
# recording is in place, and a kill mid-game leaves it readable: --replay plays it to the end of
# its input and stops there by itself (status 0, saying where), also when a last line was cut off
# mid-write. A recording that runs out of room stops with whole lines while the game goes on.
. "$(dirname "$0")/common.inc"
KEYS=$OUT/game.keys
printf 'zingorbals-keys 1\nseed 9\nanswer no\n40 press Escape\n' >"$OUT/earlier.keys"
cp "$OUT/earlier.keys" "$KEYS"

no_part_files() { ! ls "$OUT" | grep -q '\.part-' || fail "$1: left $(ls "$OUT" | grep '\.part-')"; }
untouched() {
    cmp -s "$KEYS" "$OUT/earlier.keys" || fail "$1: the earlier recording was changed: $(head -c 300 "$KEYS")"
    no_part_files "$1"
    echo "ok: $1 leaves the earlier recording as it was"
}

ANSWER=cancel
start_program --record "$KEYS"
answer
expect_exit 0 10
untouched "Cancel"
grep -qF "no game was recorded; $KEYS is left as it was" "$OUT/stderr" || fail "Cancel: $(cat "$OUT/stderr")"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$PROGRAM" --record "$KEYS" >/dev/null 2>"$OUT/stderr" || status=$?
[ $status = 1 ] || fail "no display: status $status, want 1 ($(cat "$OUT/stderr"))"
untouched "no display"

start_program --record "$KEYS"
wait_window box 30 >/dev/null || fail "the start-up question never appeared"
kill -TERM "$PID"
expect_exit 143 10
untouched "SIGTERM at the question"

# Two programs recording onto one file: the second is refused at once with a message, while the
# first waits at the question and once its game runs; the first's game is the one kept.
for stage in question game; do
    if [ $stage = question ]; then
        start_program --record "$KEYS"
        wait_window box 30 >/dev/null || fail "the start-up question never appeared"
    else
        open_window --record "$KEYS"
    fi
    status=0
    timeout 20 "$PROGRAM" --record "$KEYS" >/dev/null 2>"$OUT/second.err" || status=$?
    [ $status = 2 ] || fail "a second recorder during the first's $stage: status $status ($(cat "$OUT/second.err"))"
    grep -qxF "zingorbals: cannot write the recording $KEYS: another program is recording onto it" "$OUT/second.err" ||
        fail "a second recorder during the first's $stage said: $(cat "$OUT/second.err")"
    still_running
    echo "ok: a second recorder during the first's $stage is refused: $(cat "$OUT/second.err")"
    if [ $stage = question ]; then
        kill -TERM "$PID"
        expect_exit 143 10
        untouched "a second recorder during the question"
    fi
done
press Escape "$WIN_ID"   # the intro ends
sleep 1
press Escape "$WIN_ID"   # the title screen: the program ends
expect_exit 0 10
head -3 "$KEYS" | grep -qx 'answer no' || fail "the first recorder's game is not in place: $(head -3 "$KEYS")"
no_part_files "two recorders"
cp "$OUT/earlier.keys" "$KEYS"

# A game, killed for good while it is played.
open_window --record "$KEYS"
sleep 1
press Escape "$WIN_ID"   # the intro ends
sleep 1
press Return "$WIN_ID"   # a game starts
sleep 0.5
for _ in 1 2 3; do xdotool key --window "$WIN_ID" space; sleep 0.2; done
xdotool keydown --window "$WIN_ID" Left
sleep 0.5
xdotool keyup --window "$WIN_ID" Left
sleep 0.5
still_running
kill -KILL "$PID"
wait "$PID" 2>/dev/null
PID=""
no_part_files "a kill mid-game"
head -3 "$KEYS" | tr '\n' '|' | grep -qE '^zingorbals-keys 1\|seed [0-9]+\|answer no\|$' ||
    fail "the killed game's recording does not begin as a recording: $(head -3 "$KEYS")"
[ -z "$(tail -c 1 "$KEYS")" ] || fail "the killed game's recording ends mid-line: $(tail -c 40 "$KEYS")"
grep -qE '^[0-9]+ down Left$' "$KEYS" || fail "the play before the kill is not recorded: $(cat "$KEYS")"
last=$(tail -1 "$KEYS" | cut -d' ' -f1)
echo "ok: the killed game's recording is in place, $(grep -c '^[0-9]' "$KEYS") events up to present $last"

# Its replay ends where its input does; so does the replay of a copy whose last line was cut short.
cp "$KEYS" "$OUT/cut.keys"
printf '%s do' $((last + 30)) >>"$OUT/cut.keys"
for file in "$KEYS" "$OUT/cut.keys"; do
    start_program --replay "$file"
    wait_window 800x600 20 >/dev/null || fail "--replay $file opened no window: $(cat "$OUT/stderr")"
    expect_exit 0 120
    grep -qx "zingorbals: the recording ends at present $last" "$OUT/stderr" ||
        fail "--replay $file: \"$(cat "$OUT/stderr")\" does not say where the recording ends"
    echo "ok: $(cat "$OUT/stderr" | tr '\n' ' ')"
done
grep -qF "zingorbals: $OUT/cut.keys ends in a line cut short, left out (line " "$OUT/stderr" ||
    fail "the cut line was not told: $(cat "$OUT/stderr")"

# Out of room (a file size limit of 1 KiB, which the kernel enforces as a full disk would be):
# told once, the game goes on, and what was written replays to its end.
SMALL=$OUT/small.keys
ulimit -S -f 1
open_window --record "$SMALL"
ulimit -S -f unlimited
press Escape "$WIN_ID"
sleep 1
press Return "$WIN_ID"
sleep 0.5
for _ in $(seq 1 40); do
    grep -q 'cannot write' "$OUT/stderr" && break
    for _ in 1 2 3 4 5; do xdotool key --window "$WIN_ID" space; sleep 0.03; done
done
grep -qxF "zingorbals: cannot write the recording $SMALL (File too large); the game goes on unrecorded and the recording keeps what was written before" \
    "$OUT/stderr" || fail "out of room: \"$(cat "$OUT/stderr")\""
sleep 1
still_running
press Escape "$WIN_ID"   # the game ends
expect_exit 0 10
[ "$(stat -c %s "$SMALL")" -le 1024 ] || fail "the recording outgrew its limit"
[ -z "$(tail -c 1 "$SMALL")" ] || fail "the recording ends mid-line: $(tail -c 40 "$SMALL")"
last=$(tail -1 "$SMALL" | cut -d' ' -f1)
start_program --replay "$SMALL"
expect_exit 0 120
grep -qx "zingorbals: the recording ends at present $last" "$OUT/stderr" ||
    fail "--replay $SMALL: \"$(cat "$OUT/stderr")\" does not say where the recording ends"
echo "ok: out of room, $(stat -c %s "$SMALL") bytes of whole lines kept and replayed to present $last"
echo "PASS"
