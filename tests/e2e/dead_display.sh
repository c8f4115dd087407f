#!/usr/bin/env bash
# "is DISPLAY set?" is asked only when it is not set; a DISPLAY naming no running server gets a
# message of its own. Both end with status 1.
. "$(dirname "$0")/common.inc"
. "$(dirname "$0")/../../scripts/displays.inc"
# Far above the numbers the other tests start servers on, so none comes up there meanwhile.
num=$(free_display 6150)
check() {   # $1: DISPLAY or "unset"; $2: wanted on stderr; $3: not wanted on stderr
    local status=0
    if [ "$1" = unset ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$PROGRAM" >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
    else
        env -u WAYLAND_DISPLAY DISPLAY="$1" timeout 20 "$PROGRAM" >"$OUT/stdout" 2>"$OUT/stderr" || status=$?
    fi
    [ "$status" -eq 1 ] || fail "DISPLAY=$1: exit status $status, expected 1"
    grep -qF "$2" "$OUT/stderr" || fail "DISPLAY=$1: no \"$2\" in: $(cat "$OUT/stderr")"
    ! grep -qF "$3" "$OUT/stderr" || fail "DISPLAY=$1: \"$3\" in: $(cat "$OUT/stderr")"
    echo "DISPLAY=$1: $(cat "$OUT/stderr")"
}
check unset "is DISPLAY set?" "X server"
check ":${num}" "cannot reach the X server at DISPLAY=:${num}" "is DISPLAY set?"
echo "PASS"
