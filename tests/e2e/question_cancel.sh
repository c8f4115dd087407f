#!/usr/bin/env bash
# Cancel (Escape) or closing the box ends the program with status 0 and no window opens.
. "$(dirname "$0")/common.inc"
for ANSWER in cancel close; do
    start_program
    answer
    expect_exit 0 10
    [ -z "$(title_windows)" ] || fail "a window is left after $ANSWER"
    grep -q . "$OUT/stderr" && echo "stderr after $ANSWER: $(cat "$OUT/stderr")"
done
echo "PASS"
