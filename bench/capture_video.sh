#!/bin/bash
# The attract capture with video against ffmpeg alone encoding the same frames with the same
# settings from memory (the raw frames the capture sends down its pipe, kept in /dev/shm), taken
# in turn, at every core and on two (taskset -c 0,1); then the peak memory of every capture mode
# on two cores. Each figure is min - median - max of the runs; the load is shown, as the machine
# may be shared.
# Usage: bench/capture_video.sh [build/zingorbals-capture]
#   CAPTURE_BENCH_FRAMES  presents of the attract run (default all of it, 11500; the raw frames
#                         take 720 kB each in /dev/shm while the benchmark runs)
#   CAPTURE_BENCH_RUNS    runs of each (default 3)
set -eu
CAPTURE=$(realpath "${1:-build/zingorbals-capture}")
HERE=$(cd "$(dirname "$0")/.." && pwd)
N=${CAPTURE_BENCH_FRAMES:-11500}
RUNS=${CAPTURE_BENCH_RUNS:-3}
command -v ffmpeg >/dev/null || { echo "no ffmpeg: nothing to compare" >&2; exit 77; }
SHM=$(mktemp -d /dev/shm/zing-capture-video.XXXXXX)
OUT=$(mktemp -d /tmp/zing-capture-video.XXXXXX)
trap 'rm -rf "$SHM" "$OUT"' EXIT
REAL_FFMPEG=$(command -v ffmpeg)
PLAY=(--seed 2 --script "$HERE/scripts/attract.keys")
ATTRACT=("${PLAY[@]}" --stop "$N")

# The frames as the capture sends them: an ffmpeg in front of the real one keeps the pipe's bytes
# and the real one's arguments.
mkdir "$OUT/bin"
printf '#!/bin/sh\ncase "$*" in *rawvideo*) echo "$@" > "%s"; tee "%s" | "%s" "$@";; *) exec "%s" "$@";; esac\n' \
    "$OUT/args" "$SHM/frames.raw" "$REAL_FFMPEG" "$REAL_FFMPEG" >"$OUT/bin/ffmpeg"
chmod +x "$OUT/bin/ffmpeg"
PATH="$OUT/bin:$PATH" "$CAPTURE" --quiet "${ATTRACT[@]}" --video "$OUT/keep.mp4" >/dev/null
# The same input options and encoder settings, the pipe's standard input replaced by the file.
read -r -a ARGS <"$OUT/args"
for i in "${!ARGS[@]}"; do
    [ "${ARGS[$i]}" = "-" ] && ARGS[$i]=$SHM/frames.raw
    [ "$i" = $((${#ARGS[@]} - 1)) ] && ARGS[$i]=$OUT/alone.mp4
done
echo "attract run: $N presents ($(echo "scale=1; $N / 60" | bc) s of play), $(du -m "$SHM/frames.raw" | cut -f1) MB of raw frames" \
     "($(grep -o -- '-pix_fmt [a-z0-9]*' "$OUT/args" | head -1))"

# Wall seconds, CPU seconds (user + system, every process) and peak resident MB (the largest
# process: with --video that may be ffmpeg) of one command.
measure() {
    python3 - "$@" <<'PY'
import os, resource, subprocess, sys, time
t0 = time.monotonic()
proc = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
_, status, use = os.wait4(proc.pid, 0)
wall = time.monotonic() - t0
if status != 0:
    sys.exit(f"{sys.argv[1:]} failed with status {status}")
print(f"{wall:.3f} {use.ru_utime + use.ru_stime:.3f} {use.ru_maxrss / 1024:.0f}")
PY
}
# min - median - max of the numbers on standard input.
. "$HERE/bench/figures.inc"

for cpus in all 0,1; do
    run=()
    [ "$cpus" = all ] || run=(taskset -c "$cpus")
    : >"$OUT/times"
    for r in $(seq "$RUNS"); do
        c=$(measure "${run[@]}" "$CAPTURE" --quiet "${ATTRACT[@]}" --video "$OUT/v.mp4")
        f=$(measure "${run[@]}" "$REAL_FFMPEG" "${ARGS[@]}")
        echo "$c $f" >>"$OUT/times"
    done
    echo "cores: $cpus; after the runs:$(uptime | sed "s/.*load/ load/")"
    printf '  capture with video  %s s wall, %s s CPU\n' "$(awk '{print $1}' "$OUT/times" | spread 2)" "$(awk '{print $2}' "$OUT/times" | spread 2)"
    printf '  ffmpeg alone        %s s wall, %s s CPU\n' "$(awk '{print $4}' "$OUT/times" | spread 2)" "$(awk '{print $5}' "$OUT/times" | spread 2)"
    printf '  capture / ffmpeg    %s (speed: ffmpeg wall / capture wall, run by run; goal >= 0.8)\n' \
        "$(awk '{print $4 / $1}' "$OUT/times" | spread 2)"
    printf '  capture             %s x real time\n' "$(awk -v n="$N" '{print n / 60 / $1}' "$OUT/times" | spread 2)"
done

# Peak memory of each mode on two cores (the largest single process).
echo "peak resident MB on cores 0,1 (goal <= 250):"
for mode in "none" "wav" "pngs" "video"; do
    case $mode in
        none) opts=(--frames none) ;;
        wav) opts=(--wav "$OUT/m.wav") ;;
        pngs) opts=(--frames all --out "$OUT/pngs") ;;
        video) opts=(--video "$OUT/m.mp4") ;;
    esac
    # Every PNG of a long run would fill the disk: 3000 of them show the memory as well.
    stop=$N
    [ "$mode" = pngs ] && [ "$N" -gt 3000 ] && stop=3000
    : >"$OUT/rss"
    for r in $(seq "$RUNS"); do
        measure taskset -c 0,1 "$CAPTURE" --quiet "${PLAY[@]}" --stop "$stop" "${opts[@]}" | awk '{print $3}' >>"$OUT/rss"
        rm -rf "$OUT/pngs"
    done
    printf '  %-6s %s\n' "$mode" "$(spread 2 <"$OUT/rss")"
done
