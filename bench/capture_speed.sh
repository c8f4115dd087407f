#!/bin/bash
# Capture speed of zingorbals-capture in presents per second and times real time (llvmpipe
# offscreen): the intro and the attract game's play, each without output, with a WAV, with every
# frame as PNG and as a video (with ffmpeg).
# Usage: bench/capture_speed.sh [build/zingorbals-capture]
set -eu
CAPTURE=${1:-build/zingorbals-capture}
HERE=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(mktemp -d /tmp/zing-capture-bench.XXXXXX)
trap 'rm -rf "$OUT"' EXIT
N=${CAPTURE_BENCH_FRAMES:-3000}

# The attract game moved to follow an intro cut short after present 2: the game depends only on
# the presents since the hand-over (present 6402 in the full intro, 3 here).
{ echo "3 press Escape"; awk '/^[0-9]/ && $1 >= 6402 { $1 -= 6399; print }' "$HERE/scripts/attract.keys"; } >"$OUT/play.keys"

seconds() { local t0 t1; t0=$(date +%s.%N); "$CAPTURE" --quiet "$@" >/dev/null; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }
rate() {   # name, then the options; prints presents/s of presents (from, to]
    local name=$1 from=$2 to=$3; shift 3
    local base=0 full
    [ "$from" -gt 0 ] && base=$(seconds --stop "$from" "$@")
    full=$(seconds --stop "$to" "$@")
    local fps
    fps=$(echo "($to - $from) / ($full - $base)" | bc -l)
    printf '%-28s %7.0f presents/s %6.2fx real time\n' "$name" "$fps" "$(echo "$fps / 60" | bc -l)"
}
rate "intro" 0 $N
rate "intro + WAV" 0 $N --wav "$OUT/a.wav"
rate "intro + every PNG" 0 $((N / 5)) --frames all --out "$OUT/intro"
command -v ffmpeg >/dev/null && rate "intro + video" 0 $((N / 3)) --video "$OUT/a.mp4"
rate "play" 121 $((121 + N)) --seed 2 --script "$OUT/play.keys"
rate "play + WAV" 121 $((121 + N)) --seed 2 --script "$OUT/play.keys" --wav "$OUT/b.wav"
rate "play + every PNG" 121 $((121 + N / 5)) --seed 2 --script "$OUT/play.keys" --frames all --out "$OUT/play"
command -v ffmpeg >/dev/null && rate "play + video" 121 $((121 + N / 3)) --seed 2 --script "$OUT/play.keys" --video "$OUT/b.mp4"
exit 0
