#!/usr/bin/env bash
# Natively on a Wayland compositor (weston): which window system the program takes, and the
# start-up question asked there in all three ways: through zenity (SDL's Wayland box), through
# kdialog where there is no zenity, and in the program's own window where there is neither.
# Each answer does what it says: Yes full screen, No an 800 x 600 window, Cancel (and the box's
# close button) status 0 and no window; Escape twice ends the program with status 0.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/weston.inc"
PICTURE=$(dirname "$WM_CLOSE")/question_picture
[ -x "$PICTURE" ] || fail "no question_picture beside $WM_CLOSE"
start_weston

# Which window system: a named compositor first, X11 when asked for or when the compositor is
# not there, and the message naming both when neither answers.
mkdir -p "$OUT/nobin"
driver_of() {   # the environment's assignments; prints the driver the program reports
    # No zenity on its PATH: SDL 2.32 starts it so that it outlives the program stopped here.
    env "$@" ZINGORBALS_WINDOW_INFO=1 PATH="$OUT/nobin" "$PROGRAM" >"$OUT/stdout" 2>"$OUT/stderr" &
    PID=$!
    wait_stderr "video driver" 20 || fail "$*: no driver reported: $(cat "$OUT/stderr")"
    sed -n 's/^zingorbals: video driver //p' "$OUT/stderr"
    stop_program
}
x11=$DISPLAY
[ "$(driver_of DISPLAY="$x11" WAYLAND_DISPLAY="$WL_SOCKET")" = wayland ] || fail "DISPLAY and WAYLAND_DISPLAY set: not on Wayland"
[ "$(driver_of DISPLAY="$x11" WAYLAND_DISPLAY="$WL_SOCKET" SDL_VIDEODRIVER=x11)" = x11 ] ||
    fail "SDL_VIDEODRIVER=x11 not followed"
[ "$(driver_of DISPLAY="$x11" WAYLAND_DISPLAY=zing-no-such-socket)" = x11 ] ||
    fail "a WAYLAND_DISPLAY naming no compositor did not fall back to DISPLAY"
status=0
env -u DISPLAY WAYLAND_DISPLAY=zing-no-such-socket timeout 20 "$PROGRAM" >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
[ $status = 1 ] || fail "no compositor at WAYLAND_DISPLAY: status $status"
grep -qF "no display available: cannot reach the Wayland compositor at WAYLAND_DISPLAY=zing-no-such-socket" \
    "$OUT/stderr" || fail "no compositor at WAYLAND_DISPLAY: $(cat "$OUT/stderr")"
dead=$(free_display 7999)
status=0
env DISPLAY=":$dead" WAYLAND_DISPLAY=zing-no-such-socket timeout 20 "$PROGRAM" >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
[ $status = 1 ] && grep -qF "cannot reach the Wayland compositor at WAYLAND_DISPLAY=zing-no-such-socket nor the X server at DISPLAY=:$dead" \
    "$OUT/stderr" || fail "neither reachable: status $status, $(cat "$OUT/stderr")"
echo "drivers: both set: wayland; SDL_VIDEODRIVER=x11: x11; no compositor: x11 or \"$(cat "$OUT/stderr")\""

# What an answer opens: full (the whole screen), window (800 x 600 with libdecor's title bar above
# it), none (the program ends with status 0). Escape twice then ends it with status 0.
expect_answer() {   # $1: full|window|none, $2: how it was given
    case $1 in
        none)
            expect_exit 0 15
            grep -q "unseen\|cannot show" "$OUT/stderr" && fail "$2: $(cat "$OUT/stderr")"
            return 0 ;;
        full) win=$(wl_wait_window full 20) || fail "$2 opened no full screen: $(wl_windows)" ;;
        window) win=$(wl_wait_window 800x600 20) || fail "$2 opened no 800x600 window: $(wl_windows)" ;;
    esac
    sleep 1
    still_running
    grep -q "cannot show the question box" "$OUT/stderr" && fail "$2: $(cat "$OUT/stderr")"
    if [ "$1" = window ]; then
        set -- $win
        wl_shot decorated
        # The title bar is drawn: the strip above the window is not weston's background alone.
        [ "$(convert "$OUT/decorated.png" -crop "$3x20+$1+$(($2 - 22))" +repage -format '%k' info:)" -gt 2 ] ||
            fail "no title bar above the window"
    fi
    # Escape ends the intro, a second one the program; one lost on a busy machine is sent again.
    local i
    for i in $(seq 1 8); do
        kill -0 "$PID" 2>/dev/null || break
        xdotool key Escape; sleep 1
    done
    expect_exit 0 15
}

# 1. zenity: Return is Yes, Tab then Return No, Escape Cancel.
if command -v zenity >/dev/null; then
    for case in "Return full" "Tab+Return window" "Escape none"; do
        keys=${case% *}; want=${case#* }
        start_wayland_program
        wait_zenity 20 || fail "zenity's question never appeared: $(cat "$OUT/stderr")"
        sleep 2
        for k in ${keys//+/ }; do xdotool key "$k"; sleep 0.3; done
        expect_answer "$want" "zenity, $keys"
        echo "zenity: $keys gives $want"
    done
else
    echo "no zenity here: its question is not tried"
fi

# 2. No zenity: kdialog (a stand-in that notes how it was asked and answers No).
mkdir -p "$OUT/bin"
cat >"$OUT/bin/kdialog" <<EOF_KD
#!/bin/sh
printf '%s\n' "\$@" >"$OUT/kdialog.args"
exit 1
EOF_KD
chmod +x "$OUT/bin/kdialog"
PROGRAM_PATH="$OUT/bin" start_wayland_program
expect_answer window "kdialog's No"
printf '%s\n' --title "$TITLE" --yesnocancel "$QUESTION" | cmp -s - "$OUT/kdialog.args" ||
    fail "kdialog asked with: $(cat "$OUT/kdialog.args")"
echo "kdialog: asked with the title and the question; its No opens a window"

# 3. Neither: the program's own box, exactly as it draws it; answered by keys, clicks and its
# close button.
"$PICTURE" "$QUESTION" >"$OUT/box.ppm" || fail "question_picture failed"
want_size=$(head -2 "$OUT/box.ppm" | tail -1 | tr ' ' x)
own_box() {
    rm -rf "$OUT/bin"; mkdir -p "$OUT/bin"
    PROGRAM_PATH="$OUT/bin" start_wayland_program
    box=$(wl_wait_window box 30) || fail "the program's own question never appeared: $(cat "$OUT/stderr")"
    set -- $box
    [ "$3x$4" = "$want_size" ] || fail "the question box is $3x$4, not $want_size"
    sleep 1
}
own_box
set -- $box
wl_pointer 0 0   # weston draws the pointer into its pictures: over its panel, never over a window
wl_shot own-box
crop_rgb own-box "$3x$4+$1+$2" "$OUT/shown.rgb"
convert "$OUT/box.ppm" -depth 8 rgb:"$OUT/drawn.rgb"
cmp -s "$OUT/shown.rgb" "$OUT/drawn.rgb" || fail "the shown box differs from the box as drawn (own-box.png)"
# On a busy machine weston may hand the box the keyboard a moment after it shows it: an answer the
# box has not taken (it is still there) is given again. Keys and clicks answer as they are let go,
# so a repeat cannot answer twice.
give() {   # a command that answers; then waits for the box to go
    local try
    for try in 1 2 3; do
        "$@"
        wl_wait_gone "$want_size" 4 && return 0
    done
    fail "the box did not take: $*"
}
# The focus ring (2 pixels of the focus colour) on button $1 (0 Yes, 1 No, 2 Cancel).
focused() {
    set -- "$1" $box
    wl_shot focus
    local x=$(($2 + $4 - 16 - 264 + $1 * 92)) y=$(($3 + 64 + 14))
    [ "$(convert "$OUT/focus.png" -crop "1x1+$x+$y" +repage -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:)" = 40,96,200 ]
}
give xdotool key Return
expect_answer full "own box, Return"
own_box; give xdotool key Escape; expect_answer none "own box, Escape"
own_box; set -- $box; give wl_click $(($1 + ${3} - 16 - 80 - 12 - 40)) $(($2 + $4 - 16 - 14))
expect_answer window "own box, a click on No"
own_box; set -- $box; give wl_click $(close_button "$@"); expect_answer none "own box, its close button"
# Tab moves the focus (to Cancel here), Space answers the focused button.
own_box
focused 0 || fail "Yes is not the focused button at first"
for _ in $(seq 1 10); do focused 2 && break; xdotool key Tab; sleep 0.5; done
focused 2 || fail "Tab did not bring the focus to Cancel"
give xdotool key space
expect_answer none "own box, Tab Tab Space (Cancel)"
# A signal while the box waits ends the program as anywhere else: 128 + its number.
own_box; kill -TERM "$PID"; expect_exit 143 10
echo "own box: shown as drawn; Return full screen, Escape and the close button end, a click on No a window, SIGTERM 143"
echo "PASS"
