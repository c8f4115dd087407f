#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program promptly wherever it is (at the start-up question, in
# the intro, in the game) with status 128 + the signal, and leave no window behind.
. "$(dirname "$0")/common.inc"
declare -A NUMBER=([TERM]=15 [INT]=2 [HUP]=1)

no_window_left() {
    local i
    for i in $(seq 1 30); do
        [ -z "$(title_windows)" ] && return 0
        sleep 0.1
    done
    fail "a window is left behind: $(title_windows)"
}

printf 'zingorbals-keys 1\nseed 9\nanswer no\n40 press Escape\n' >"$OUT/earlier.keys"

# The question box's process: the program's one child, and with no signal blocked (it inherits
# none of the program's blocked signals).
box_child() {
    local child
    child=$(ps -o pid= --ppid "$PID" | tr -d ' ')
    [ -n "$child" ] && [ "$(echo "$child" | wc -l)" = 1 ] || fail "the box is not one child of the program: $child"
    grep -q '^SigBlk:[[:space:]]*0*$' "/proc/$child/status" ||
        fail "the box's process blocks signals: $(grep SigBlk "/proc/$child/status")"
    echo "$child"
}

printf '%-9s %-7s %-7s %s\n' place signal status ms
for place in question intro game; do
    for sig in TERM INT HUP; do
        case $place in
            question)
                cp "$OUT/earlier.keys" "$OUT/q.keys"
                start_program --record "$OUT/q.keys"
                wait_window box 30 >/dev/null || fail "the start-up question never appeared (stderr: $(cat "$OUT/stderr"))"
                sleep 0.5
                box=$(box_child) ;;
            intro)
                open_window
                sleep 1 ;;
            game)
                open_window
                sleep 1
                press Escape "$WIN_ID"   # the intro ends: the title screen
                sleep 1
                press Return "$WIN_ID"   # a game starts
                sleep 1 ;;
        esac
        still_running
        start=$(date +%s%N)
        kill -s "$sig" "$PID"
        want=$((128 + NUMBER[$sig]))
        if [ $place = question ]; then
            # No second box (SDL tries zenity when its own box's process ends), and the recording's
            # temporary file removed with a word.
            others=""
            while kill -0 "$PID" 2>/dev/null && ! ps -o stat= -p "$PID" | grep -q Z; do
                others="$others $(ps -o pid=,comm= --ppid "$PID" | grep -v "^ *$box " | tr -s ' ')"
                sleep 0.01
            done
            [ -z "${others// /}" ] || fail "SIG$sig at the question: another box was started:$others"
        fi
        expect_exit "$want" 5
        ms=$((($(date +%s%N) - start) / 1000000))
        if [ $place = question ]; then
            cmp -s "$OUT/q.keys" "$OUT/earlier.keys" && ! ls "$OUT" | grep -q '\.part-' ||
                fail "SIG$sig at the question: the earlier recording changed or a temporary file stayed: $(ls "$OUT")"
            grep -qxF "zingorbals: no game was recorded; $OUT/q.keys is left as it was" "$OUT/stderr" ||
                fail "SIG$sig at the question said: $(cat "$OUT/stderr")"
        fi
        no_window_left
        printf '%-9s SIG%-4s %-7s %s\n' "$place" "$sig" "$want" "$ms"
    done
done

# Killed for good at the question: its box goes with it, at once, rather than staying on the
# screen for the next program's clicks.
start_program
wait_window box 30 >/dev/null || fail "the start-up question never appeared (stderr: $(cat "$OUT/stderr"))"
sleep 0.5
box=$(box_child)
kill -KILL "$PID"
wait "$PID" 2>/dev/null
PID=""
alive() { local st; st=$(ps -o stat= -p "$1") && [[ $st != Z* ]]; }   # a zombie has ended
for _ in $(seq 1 50); do alive "$box" || break; sleep 0.1; done
if alive "$box"; then
    kill -KILL "$box"
    fail "the question box's process outlived the program killed with SIGKILL"
fi
no_window_left
echo "SIGKILL at the question: the box's process ended with the program"
echo "PASS"
