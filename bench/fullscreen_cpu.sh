#!/usr/bin/env bash
# The real program's CPU playing the intro on a 1920 x 1080 screen with openbox (Xvfb, llvmpipe):
# in its 800 x 600 window (answered No) and full screen (Yes, the picture scaled to 1440 x 1080),
# taken in turn, each run from a fresh start, at every core and on two (taskset -c 0,1). Each
# figure is min - median - max of the runs (% of one core, every thread); the ratio is run by run.
# Beside it, in the same rounds, the floor outside our code: a bare SDL + OpenGL program pacing
# itself at 60 frames a second (bench_gl_bare --present MODE) in the same window and full screen,
# clearing only, drawing one textured quad (linear, nearest) or blitting a framebuffer object
# (nearest, linear) over the same 1440 x 1080 fit; then program / bare, mode by mode.
# Usage: scripts/with-display bench/fullscreen_cpu.sh build/zingorbals build/tests/wm_close [bench_gl_bare]
#   (the bare program defaults to bench/bench_gl_bare beside the program)
#   FULLSCREEN_BENCH_RUNS (3), FULLSCREEN_BENCH_SECONDS measured per run (8),
#   FULLSCREEN_BENCH_MODES (clear linear nearest blit-nearest blit-linear; "" for none)
BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
. "$BENCH_DIR/../tests/e2e/common.inc"
. "$BENCH_DIR/../tests/e2e/fullscreen.inc"
trap 'stop_program; stop_screen; rm -rf "$OUT"' EXIT
RUNS=${FULLSCREEN_BENCH_RUNS:-3}
MEASURED=${FULLSCREEN_BENCH_SECONDS:-8}
MODES=${FULLSCREEN_BENCH_MODES-clear linear nearest blit-nearest blit-linear}
REAL_PROGRAM=$PROGRAM
PROGRAM_TITLE=$TITLE
BARE=${3:-$(dirname "$PROGRAM")/bench/bench_gl_bare}
[ -z "$MODES" ] || [ -x "$BARE" ] || fail "no bare program at $BARE (cmake -DZING_BENCH=ON, or give its path)"
. "$BENCH_DIR/figures.inc"

# measure SIZE [cpus] COMMAND...: one fresh run of COMMAND; prints its % of a core over MEASURED
# seconds once its SIZE window is up, after two seconds for it to settle. The program's start-up
# question is answered with $ANSWER first.
measure() {
    local want=$1 cpus=$2
    shift 2
    if [ -n "$cpus" ]; then PROGRAM=taskset; start_program -c "$cpus" "$@"
    else PROGRAM=$1; shift; start_program "$@"; fi
    [ "$TITLE" = "$PROGRAM_TITLE" ] && answer
    wait_window "$want" 20 >/dev/null || fail "no $want window (stderr: $(cat "$OUT/stderr"))"
    sleep 2
    local cpu
    cpu=$(cpu_over "$PID" "$MEASURED")
    still_running
    stop_program
    echo "$cpu"
}

# program_percent yes|no [cpus]: the program, answered No (its window) or Yes (full screen).
program_percent() {
    local want=800x600
    [ "$1" = yes ] && want=1920x1080
    ANSWER=$1 TITLE=$PROGRAM_TITLE measure "$want" "${2:-}" "$REAL_PROGRAM"
}

# bare_percent MODE window|full [cpus]
bare_percent() {
    local want=800x600 flag=""
    [ "$2" = full ] && { want=1920x1080; flag=--fullscreen; }
    TITLE=bare measure "$want" "${3:-}" "$BARE" --present "$1" $flag
}

column() { awk -v c="$1" '{ print $c }' "$2"; }

start_screen 1920x1080 || fail "no 1920 x 1080 screen"
for cpus in "" 0,1; do
    : >"$OUT/runs"
    for _ in $(seq "$RUNS"); do
        # One line a round: program window, program full screen, then each mode's window and full.
        line="$(program_percent no "$cpus") $(program_percent yes "$cpus")"
        for mode in $MODES; do
            line="$line $(bare_percent "$mode" window "$cpus") $(bare_percent "$mode" full "$cpus")"
        done
        echo "$line" >>"$OUT/runs"
    done
    echo "cores: ${cpus:-all}; after the runs:$(uptime | sed 's/.*load/ load/')"
    printf '  window 800 x 600       %s %% of a core\n' "$(column 1 "$OUT/runs" | spread)"
    printf '  full screen 1920 x 1080 %s %% of a core\n' "$(column 2 "$OUT/runs" | spread)"
    printf '  full screen / window   %s (goal <= 2)\n' "$(awk '{ print $2 / $1 }' "$OUT/runs" | spread 2)"
    c=3
    for mode in $MODES; do
        printf '  bare %-12s window %s, full screen %s %% of a core; full / window %s; program full / bare full %s\n' \
            "$mode" "$(column $c "$OUT/runs" | spread)" "$(column $((c + 1)) "$OUT/runs" | spread)" \
            "$(awk -v c=$c '{ print $(c + 1) / $c }' "$OUT/runs" | spread 2)" \
            "$(awk -v c=$c '{ print $2 / $(c + 1) }' "$OUT/runs" | spread 2)"
        c=$((c + 2))
    done
done
