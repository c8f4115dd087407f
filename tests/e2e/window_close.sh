#!/usr/bin/env bash
# A close request during the intro ends only the intro; a second one ends the program (status 0).
. "$(dirname "$0")/common.inc"
ANSWER=no
start_program
answer
win=$(wait_window 800x600 20) || fail "no 800x600 window titled \"$TITLE\""
set -- $win; id=$1
sleep 1
"$WM_CLOSE" "$id"
sleep 1.5
still_running
"$WM_CLOSE" "$id"
expect_exit 0 10
echo "PASS"
