#!/usr/bin/env bash
# Without a display the program says so on standard error and ends with a non-zero status,
# instead of running invisibly.
. "$(dirname "$0")/common.inc"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$PROGRAM" >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
[ "$status" -ne 0 ] || fail "exit status 0 without a display"
[ "$status" -ne 124 ] || fail "the program kept running without a display"
grep -qi "display" "$OUT/stderr" || fail "no clear message on standard error: $(cat "$OUT/stderr")"
echo "stderr: $(cat "$OUT/stderr")"
echo "PASS"
