#!/bin/bash
# The attract capture with video against ffmpeg alone encoding the same frames with the same
# settings from memory (the raw frames the capture sends down its pipes, kept in /dev/shm), taken
# in turn, at every core and on two (taskset -c 0,1): the capture with its default jobs for those
# cores and with one job, ffmpeg alone on its own default threads (the capture pins x264's so that
# its bytes do not depend on the machine). Then the peak memory of every capture mode on two cores,
# the whole process tree's (the capture, its workers, their ffmpegs). Each figure is min - median -
# max of the runs; the load is shown, as the machine may be shared.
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

# The frames as the capture sends them: an ffmpeg in front of the real one keeps each piece's
# pipe and the real one's arguments; one job encodes the pieces in order.
mkdir "$OUT/bin"
printf '#!/bin/bash\ncase "$*" in *rawvideo*) p=${@: -1}; p=${p##*/}; echo "$@" > "%s"; tee "%s/$p.raw" | "%s" "$@";; *) exec "%s" "$@";; esac\n' \
    "$OUT/args" "$SHM" "$REAL_FFMPEG" "$REAL_FFMPEG" >"$OUT/bin/ffmpeg"
chmod +x "$OUT/bin/ffmpeg"
PATH="$OUT/bin:$PATH" "$CAPTURE" --quiet --jobs 1 "${ATTRACT[@]}" --video "$OUT/keep.mp4" >/dev/null
for piece in $(ls "$SHM" | sort); do
    cat "$SHM/$piece" >>"$SHM/frames.raw"
    rm "$SHM/$piece"
done
# The same input options and encoder settings, the pipe's standard input replaced by the file,
# x264's threads left to ffmpeg.
read -r -a GIVEN <"$OUT/args"
ARGS=()
for ((i = 0; i < ${#GIVEN[@]}; i++)); do
    case ${GIVEN[$i]} in
        -threads) i=$((i + 1)) ;;
        -) ARGS+=("$SHM/frames.raw") ;;
        *) ARGS+=("${GIVEN[$i]}") ;;
    esac
done
ARGS[$((${#ARGS[@]} - 1))]=$OUT/alone.mp4
echo "attract run: $N presents ($(echo "scale=1; $N / 60" | bc) s of play), $(du -m "$SHM/frames.raw" | cut -f1) MB of raw frames" \
     "($(grep -o -- '-pix_fmt [a-z0-9]*' "$OUT/args" | head -1))"

# Wall seconds, CPU seconds (user + system, every process) and peak resident MB of one command's
# whole process tree, summed over its processes every 20 ms: RSS (shared pages counted in each
# process) and PSS (shared pages split between them).
measure() {
    python3 - "$@" <<'PY'
import os, resource, subprocess, sys, time
page = os.sysconf("SC_PAGE_SIZE")
def tree(root):
    kids = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open(f"/proc/{d}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                kids.setdefault(ppid, []).append(int(d))
            except (OSError, ValueError, IndexError):
                pass
    todo, seen = [root], []
    while todo:
        p = todo.pop()
        seen.append(p)
        todo += kids.get(p, [])
    return seen
def memory(pids):
    rss = pss = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/statm") as f:
                rss += int(f.read().split()[1]) * page
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        pss += int(line.split()[1]) * 1024
        except (OSError, ValueError):
            pass
    return rss, pss
t0 = time.monotonic()
proc = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL)
peak_rss = peak_pss = 0
while True:
    pid, status, use = os.wait4(proc.pid, os.WNOHANG)
    if pid:
        break
    rss, pss = memory(tree(proc.pid))
    peak_rss, peak_pss = max(peak_rss, rss), max(peak_pss, pss)
    time.sleep(0.02)
wall = time.monotonic() - t0
if status != 0:
    sys.exit(f"{sys.argv[1:]} failed with status {status}")
print(f"{wall:.3f} {use.ru_utime + use.ru_stime:.3f} {peak_rss / 2**20:.0f} {peak_pss / 2**20:.0f}")
PY
}
# min - median - max of the numbers on standard input.
. "$HERE/bench/figures.inc"

for cpus in all 0,1; do
    run=()
    [ "$cpus" = all ] || run=(taskset -c "$cpus")
    jobs=$("${run[@]}" nproc)
    : >"$OUT/times"
    for r in $(seq "$RUNS"); do
        c=$(measure "${run[@]}" "$CAPTURE" --quiet "${ATTRACT[@]}" --video "$OUT/v.mp4")
        o=$(measure "${run[@]}" "$CAPTURE" --quiet --jobs 1 "${ATTRACT[@]}" --video "$OUT/v.mp4")
        f=$(measure "${run[@]}" "$REAL_FFMPEG" "${ARGS[@]}")
        echo "$c $o $f" >>"$OUT/times"
    done
    echo "cores: $cpus ($jobs); after the runs:$(uptime | sed "s/.*load/ load/")"
    col() { awk -v c="$1" '{print $c}' "$OUT/times" | spread "${2:-2}"; }
    printf '  capture, default jobs  %s s wall, %s s CPU, tree %s MB RSS, %s MB PSS\n' "$(col 1)" "$(col 2)" "$(col 3 0)" "$(col 4 0)"
    printf '  capture, --jobs 1      %s s wall, %s s CPU, tree %s MB RSS, %s MB PSS\n' "$(col 5)" "$(col 6)" "$(col 7 0)" "$(col 8 0)"
    printf '  ffmpeg alone           %s s wall, %s s CPU\n' "$(col 9)" "$(col 10)"
    printf '  capture / ffmpeg       %s default jobs, %s one job (speed: ffmpeg wall / capture wall, run by run; goal >= 0.8)\n' \
        "$(awk '{print $9 / $1}' "$OUT/times" | spread 2)" "$(awk '{print $9 / $5}' "$OUT/times" | spread 2)"
    printf '  capture                %s default jobs, %s one job (x real time)\n' \
        "$(awk -v n="$N" '{print n / 60 / $1}' "$OUT/times" | spread 2)" "$(awk -v n="$N" '{print n / 60 / $5}' "$OUT/times" | spread 2)"
done

# Peak memory of each mode on two cores (the whole tree, default jobs for two cores).
echo "peak resident MB of the process tree on cores 0,1, RSS / PSS (goal <= 250):"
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
        measure taskset -c 0,1 "$CAPTURE" --quiet "${PLAY[@]}" --stop "$stop" "${opts[@]}" | awk '{print $3, $4}' >>"$OUT/rss"
        rm -rf "$OUT/pngs"
    done
    printf '  %-6s %s / %s\n' "$mode" "$(awk '{print $1}' "$OUT/rss" | spread 0)" "$(awk '{print $2}' "$OUT/rss" | spread 0)"
done
