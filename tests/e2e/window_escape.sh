#!/usr/bin/env bash
# No opens an 800 x 600 window titled "Quarnelith Intro"; Escape leaves the intro (the program goes
# on), a second Escape ends the program with status 0.
. "$(dirname "$0")/common.inc"
open_window
id=$WIN_ID

still_running
import -window "$id" "$OUT/intro.png" 2>/dev/null || true

press Escape "$id"
sleep 1.5
still_running
[ -n "$(title_windows)" ] || fail "the window closed when the intro ended"

press Escape "$id"
expect_exit 0 10
echo "PASS"
