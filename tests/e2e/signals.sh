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

printf '%-9s %-7s %-7s %s\n' place signal status ms
for place in question intro game; do
    for sig in TERM INT HUP; do
        case $place in
            question)
                start_program
                wait_window box 30 >/dev/null || fail "the start-up question never appeared (stderr: $(cat "$OUT/stderr"))"
                sleep 0.5 ;;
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
        expect_exit "$want" 5
        ms=$((($(date +%s%N) - start) / 1000000))
        no_window_left
        printf '%-9s SIG%-4s %-7s %s\n' "$place" "$sig" "$want" "$ms"
    done
done
echo "PASS"
