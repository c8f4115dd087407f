#!/bin/bash
# Recordings as a player hands them over: a full-screen ("yes") game captures to the very frames
# and end state of the same game in a window; a file with no events is named when nothing would
# end the capture; a last line cut off mid-write is left out with a warning; a byte-order mark and
# CRLF line ends change nothing.
. "$(dirname "$0")/common.inc"

{ cat "$HERE/hit.keys"; echo "400 press Escape"; } >"$OUT/game.keys"
export ZINGORBALS_STATE_LINE=1
for answer in yes no; do
    "$CAPTURE" --quiet --answer $answer --script "$OUT/game.keys" --frames 1,100,200,300,399 \
        --out "$OUT/$answer" >"$OUT/$answer.state" || fail "--answer $answer: status $?"
done
grep -q '^intro_frames' "$OUT/no.state" || fail "no state line: $(cat "$OUT/no.state")"
cmp -s "$OUT/yes.state" "$OUT/no.state" || fail "yes ends in $(cat "$OUT/yes.state"), no in $(cat "$OUT/no.state")"
for n in 1 100 200 300 399; do
    f=$(printf 'frame_%06d.png' $n)
    cmp -s "$OUT/yes/$f" "$OUT/no/$f" || fail "present $n differs between --answer yes and no"
done
echo "ok: yes and no capture the same frames and end: $(cat "$OUT/no.state")"
unset ZINGORBALS_STATE_LINE

# options | status | what standard error must say
: >"$OUT/empty.keys"
printf 'zingorbals-keys 1\nseed 3\nanswer no\n' >"$OUT/header.keys"
printf 'zingorbals-keys 1\nanswer no\n10 press Escape\n20 do' >"$OUT/cut.keys"
printf 'zingorbals-keys 1\nanswer no\n10 press Escape\n20 do\n30 close\n' >"$OUT/broken.keys"
while IFS='|' read -r args want message; do
    eval "set -- $args"
    "$CAPTURE" --quiet "$@" >/dev/null 2>"$OUT/stderr"
    status=$?
    [ $status = "$want" ] || fail "$args: status $status, want $want ($(cat "$OUT/stderr"))"
    grep -qF -- "$message" "$OUT/stderr" || fail "$args: \"$(cat "$OUT/stderr")\" does not say \"$message\""
    echo "ok: $args: $(head -1 "$OUT/stderr")"
done <<EOF_CASES
--script $OUT/empty.keys|2|zingorbals-capture: $OUT/empty.keys holds no events and no --stop: nothing would end the capture
--script $OUT/header.keys|2|zingorbals-capture: $OUT/header.keys holds no events and no --stop
--script $OUT/cut.keys --stop 12|0|zingorbals-capture: $OUT/cut.keys ends in a line cut short, left out (line 4: unknown action "do"
--script $OUT/broken.keys --stop 12|2|zingorbals-capture: $OUT/broken.keys: line 4: unknown action "do"
EOF_CASES

printf '\357\273\277zingorbals-keys 1\r\nseed 7\r\n10 press Escape\r\n' >"$OUT/bom.keys"
printf 'zingorbals-keys 1\nseed 7\n10 press Escape\n' >"$OUT/plain.keys"
capture --script "$OUT/bom.keys" --frames 12 --out "$OUT/bom" --stop 12
capture --script "$OUT/plain.keys" --frames 12 --out "$OUT/plain" --stop 12
cmp -s "$OUT/bom/frame_000012.png" "$OUT/plain/frame_000012.png" || fail "the script with a byte-order mark plays otherwise"
echo "PASS"
