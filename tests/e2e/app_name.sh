#!/usr/bin/env bash
# One name: the window's class and both sound streams (the intro's music, the game's effects) are
# "ZiNgOrbals" to the window manager and the sound server, as in the menu entry. The title stays.
. "$(dirname "$0")/common.inc"
[ -n "${ZING_PULSE_SINK:-}" ] || { echo "SKIP: no PulseAudio null sink"; exit 77; }

# The application names of the streams playing into the sound server, one a line.
stream_names() {
    pactl list sink-inputs | sed -n 's/^[[:space:]]*application\.name = "\(.*\)"$/\1/p'
}
# Waits (up to 10 s) until exactly one stream plays and prints its name.
one_stream() {
    local names i
    for i in $(seq 1 100); do
        names=$(stream_names)
        [ -n "$names" ] && [ "$(wc -l <<<"$names")" -eq 1 ] && { echo "$names"; return 0; }
        sleep 0.1
    done
    echo "${names:-none}"
}

open_window
class=$(xprop -id "$WIN_ID" WM_CLASS)
echo "window: $class"
[ "${class##*, }" = '"ZiNgOrbals"' ] || fail "window class: $class"
title=$(xprop -id "$WIN_ID" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "Quarnelith Intro"' ] || fail "window title: $title"

music=$(one_stream)
echo "intro stream: $music"
[ "$music" = ZiNgOrbals ] || fail "the intro's music stream is named \"$music\""

press Escape "$WIN_ID"   # the hand-over: the music stream goes, the effects' stream comes
sleep 1
effects=$(one_stream)
echo "game stream: $effects"
[ "$effects" = ZiNgOrbals ] || fail "the effects' stream is named \"$effects\""

desktop=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../assets/desktop/zingorbals.desktop.in")
[ "$desktop" = ZiNgOrbals ] || fail "the menu entry's StartupWMClass is \"$desktop\""
press Escape "$WIN_ID"
expect_exit 0 10
echo "PASS"
