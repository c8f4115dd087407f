#!/usr/bin/env bash
# The real program's CPU playing the intro on a 1920 x 1080 screen with openbox (Xvfb, llvmpipe):
# in its 800 x 600 window (answered No) and full screen (Yes, the picture scaled to 1440 x 1080),
# taken in turn, each run from a fresh start, at every core and on two (taskset -c 0,1). Each
# figure is min - median - max of the runs (% of one core, every thread); the ratio is run by run.
# Usage: scripts/with-display bench/fullscreen_cpu.sh build/zingorbals build/tests/wm_close
#   FULLSCREEN_BENCH_RUNS (3), FULLSCREEN_BENCH_SECONDS measured per run (8)
BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
. "$BENCH_DIR/../tests/e2e/common.inc"
. "$BENCH_DIR/../tests/e2e/fullscreen.inc"
trap 'stop_program; stop_screen; rm -rf "$OUT"' EXIT
RUNS=${FULLSCREEN_BENCH_RUNS:-3}
MEASURED=${FULLSCREEN_BENCH_SECONDS:-8}
REAL_PROGRAM=$PROGRAM
. "$BENCH_DIR/figures.inc"

# cpu_percent yes|no [cpus]: one fresh run; prints its % of a core over MEASURED seconds, after
# two seconds for the window to settle.
cpu_percent() {
    ANSWER=$1
    if [ -n "${2:-}" ]; then PROGRAM=taskset; start_program -c "$2" "$REAL_PROGRAM"
    else PROGRAM=$REAL_PROGRAM; start_program; fi
    answer
    local want=800x600
    [ "$1" = yes ] && want=1920x1080
    wait_window "$want" 20 >/dev/null || fail "no $want window (stderr: $(cat "$OUT/stderr"))"
    sleep 2
    local cpu
    cpu=$(cpu_over "$PID" "$MEASURED")
    still_running
    stop_program
    echo "$cpu"
}

start_screen 1920x1080 || fail "no 1920 x 1080 screen"
for cpus in "" 0,1; do
    : >"$OUT/runs"
    for _ in $(seq "$RUNS"); do
        w=$(cpu_percent no "$cpus")
        f=$(cpu_percent yes "$cpus")
        echo "$w $f" >>"$OUT/runs"
    done
    echo "cores: ${cpus:-all}; after the runs:$(uptime | sed 's/.*load/ load/')"
    printf '  window 800 x 600       %s %% of a core\n' "$(awk '{ print $1 }' "$OUT/runs" | spread)"
    printf '  full screen 1920 x 1080 %s %% of a core\n' "$(awk '{ print $2 }' "$OUT/runs" | spread)"
    printf '  full screen / window   %s (goal <= 2)\n' "$(awk '{ print $2 / $1 }' "$OUT/runs" | spread)"
done
