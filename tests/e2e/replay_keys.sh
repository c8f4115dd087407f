#!/usr/bin/env bash
# --replay: a recording's answer is used (no question), the keyboard is not played (the intro's
# Escape would only end the intro), but Escape or the close button end the program at once; a
# recording that cannot be read ends with status 2 and a message naming the line, before any window.
. "$(dirname "$0")/common.inc"
printf 'zingorbals-keys 1\nseed 5\nanswer no\n# nothing played\n' >"$OUT/quiet.keys"

for how in escape close; do
    start_program --replay "$OUT/quiet.keys"
    win=$(wait_window 800x600 20) || fail "$how: --replay opened no 800x600 window (or asked the question)"
    id=${win%% *}
    sleep 1
    press Return "$id"   # would not end anything anyway; must not reach the rules
    sleep 0.5
    still_running
    case $how in
        escape) press Escape "$id" ;;
        close) "$WM_CLOSE" "$id" ;;
    esac
    expect_exit 0 10
    echo "ok: $how ends a replay in the intro"
done

# Damaged recordings: status 2, one message naming the file and line, no window.
printf 'zingorbals-keys 7\n10 press Escape\n' >"$OUT/version.keys"
printf 'zingorbals-keys 1\n20 down Up\n10 up Up\n' >"$OUT/order.keys"
while IFS='|' read -r file message; do
    status=0
    timeout 10 "$PROGRAM" --replay "$file" >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
    [ $status = 2 ] || fail "--replay $file: status $status, want 2"
    grep -qF -- "$message" "$OUT/stderr" || fail "--replay $file: \"$(cat "$OUT/stderr")\" does not say \"$message\""
    echo "ok: $(cat "$OUT/stderr")"
done <<EOF_CASES
$OUT/version.keys|zingorbals: $OUT/version.keys: line 1: a key script of version 7
$OUT/order.keys|zingorbals: $OUT/order.keys: line 3: stamp 10 after 20
$OUT/none.keys|zingorbals: cannot read $OUT/none.keys
$OUT|zingorbals: $OUT is not a regular file
EOF_CASES
status=0
timeout 10 "$PROGRAM" --record "$OUT/no/such/dir.keys" 2>"$OUT/stderr" || status=$?
[ $status = 2 ] && grep -q "cannot write the recording $OUT/no/such/dir.keys" "$OUT/stderr" ||
    fail "--record into a missing directory: status $status, $(cat "$OUT/stderr")"
echo "PASS"
