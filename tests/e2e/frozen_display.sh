#!/usr/bin/env bash
# A frozen X server does not make the program unkillable: with its server stopped, SIGTERM still
# ends it within a few seconds, with status 143. Its own server, so no other test is frozen.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/../../scripts/displays.inc"
num=$(free_display 120)
Xvfb ":${num}" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
end_server() {
    kill -CONT "$XVFB" 2>/dev/null
    kill "$XVFB" 2>/dev/null
    wait "$XVFB" 2>/dev/null
}
at_end end_server
export DISPLAY=":${num}"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "no X server on $DISPLAY"

open_window
sleep 1
kill -STOP "$XVFB"
sleep 1.5   # by now the program waits on the server
still_running
start=$(date +%s%N)
kill -TERM "$PID"
expect_exit 143 5
echo "ended $((($(date +%s%N) - start) / 1000000)) ms after SIGTERM, the server stopped"
echo "PASS"
