#!/usr/bin/env bash
# A close request during the intro ends only the intro; a second one ends the program (status 0).
. "$(dirname "$0")/common.inc"
open_window
id=$WIN_ID
sleep 1
"$WM_CLOSE" "$id"
sleep 1.5
still_running
"$WM_CLOSE" "$id"
expect_exit 0 10
echo "PASS"
