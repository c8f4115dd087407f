#!/bin/bash
# --jobs: workers drawing their share of the run give the very bytes of one process (the video's
# pieces, the PNG frames, the WAV, the state line); a worker or its ffmpeg failing fails the
# capture; a signal ends every worker; nothing of the capture's own is left behind.
. "$(dirname "$0")/common.inc"
command -v ffprobe >/dev/null || skip "no ffmpeg"

# Pieces of 100 presents: a run of 700 has seven, shared by three workers.
export ZINGORBALS_SEGMENT_PRESENTS=100
# The game of hit.keys, left by Escape at present 700: the program ends by itself after present
# 699, with a state line.
{ cat "$HERE/hit.keys"; echo "700 press Escape"; } >"$OUT/game.keys"
PLAY=(--seed 2 --script "$HERE/hit.keys")

# An ffmpeg in front of the real one notes which process encodes which piece; FAIL_PIECE makes it
# fail on that piece, KILL_PIECE kills the worker that starts it.
real=$(command -v ffmpeg)
mkdir "$OUT/bin"
cat >"$OUT/bin/ffmpeg" <<EOF
#!/bin/bash
case "\$*" in
*rawvideo*)
    piece=\${@: -1}; piece=\${piece%.mp4}; piece=\${piece##*/}
    pid=\$PPID
    while [ "\$(cat /proc/\$pid/comm)" != zingorbals-capt ]; do pid=\$(awk '{print \$4}' /proc/\$pid/stat); done
    echo "\$piece \$pid" >>"$OUT/pieces"
    [ "\$piece" = "\${KILL_PIECE:-}" ] && kill -KILL \$pid
    [ "\$piece" = "\${FAIL_PIECE:-}" ] && { cat >/dev/null; exit 1; }
    exec "$real" "\$@";;
*) exec "$real" "\$@";;
esac
EOF
chmod +x "$OUT/bin/ffmpeg"
export PATH="$OUT/bin:$PATH"

for jobs in 1 3; do
    mkdir "$OUT/j$jobs"
    : >"$OUT/pieces"
    # The workers play the keys the capture read before it forked them, from standard input too.
    keys=$OUT/game.keys
    [ $jobs = 3 ] && keys=/dev/stdin
    ZINGORBALS_STATE_LINE=1 capture --seed 2 --script "$keys" --jobs $jobs --frames all --out "$OUT/j$jobs/png" \
        --wav "$OUT/j$jobs/sound.wav" --video "$OUT/j$jobs/v.mp4" >"$OUT/j$jobs/state" <"$OUT/game.keys" ||
        fail "--jobs $jobs: status $?"
    [ "$(ls -A "$OUT/j$jobs" | paste -sd' ')" = "png sound.wav state v.mp4" ] || fail "--jobs $jobs left: $(ls "$OUT/j$jobs")"
    [ "$(cut -d' ' -f1 "$OUT/pieces" | sort | paste -sd' ')" = "0000 0001 0002 0003 0004 0005 0006" ] ||
        fail "--jobs $jobs encoded the pieces $(cut -d' ' -f1 "$OUT/pieces" | sort | paste -sd' ')"
    encoders=$(cut -d' ' -f2 "$OUT/pieces" | sort -u | wc -l)
    [ "$encoders" = $jobs ] || fail "--jobs $jobs: the pieces came from $encoders processes"
done
grep -q '^intro_frames' "$OUT/j1/state" || fail "no state line: $(cat "$OUT/j1/state")"
for f in state sound.wav v.mp4; do
    cmp -s "$OUT/j1/$f" "$OUT/j3/$f" || fail "$f differs between --jobs 1 and --jobs 3"
done
[ "$(ls "$OUT/j3/png" | wc -l)" = 699 ] || fail "--jobs 3 saved $(ls "$OUT/j3/png" | wc -l) frames, want 699"
diff -r "$OUT/j1/png" "$OUT/j3/png" >/dev/null || fail "the PNG frames differ between --jobs 1 and --jobs 3"
video=$(ffprobe -v error -show_entries stream=codec_name,r_frame_rate,nb_frames,duration -of compact=p=0:nk=1 \
    "$OUT/j3/v.mp4")
[ "$(echo "$video" | grep '^h264' | cut -d'|' -f2-4)" = "60/1|11.650000|699" ] ||
    fail "the joined video: $video, want 699 frames at 60 fps"
[ "$(echo "$video" | grep '^aac' | cut -d'|' -f3)" = "11.650000" ] || fail "the joined sound: $video"
# Every piece starts with a key frame of its own: the joined video has one at each piece's start.
keys=$(ffprobe -v error -select_streams v -show_entries packet=pts_time,flags -of csv=p=0 "$OUT/j3/v.mp4" |
    awk -F, '$2 ~ /K/ {printf "%d ", $1 * 60 + 0.5}')
for start in 0 100 200 300 400 500 600; do
    [[ " $keys" == *" $start "* ]] || fail "no key frame at present $((start + 1)): key frames at $keys"
done

# What goes wrong. case | extra environment | status | what the message says
mkdir -p "$OUT/busy/png/frame_000250.png"   # a directory where a worker's picture is to go
while IFS='|' read -r name env want message; do
    dir=$OUT/$name
    mkdir -p "$dir"
    : >"$OUT/pieces"
    env $env "$CAPTURE" --quiet "${PLAY[@]}" --stop 700 --jobs 3 --video "$dir/v.mp4" --wav "$dir/s.wav" \
        --frames 240-260 --out "$OUT/$name/png" 2>"$OUT/$name.err"
    status=$?
    [ $status = "$want" ] || fail "$name: status $status, want $want ($(cat "$OUT/$name.err"))"
    grep -q -- "$message" "$OUT/$name.err" || fail "$name said \"$(cat "$OUT/$name.err")\", not \"$message\""
    left=$(ls -A "$dir" | grep -v '^png$' | paste -sd' ')
    [ "$left" = "s.wav" ] || fail "$name left: $left"
    for pid in $(cut -d' ' -f2 "$OUT/pieces" | sort -u); do
        kill -0 "$pid" 2>/dev/null && fail "$name: worker $pid still runs"
    done
done <<EOF_CASES
ffmpeg|FAIL_PIECE=0004|2|ffmpeg
killed|KILL_PIECE=0002|2|worker [123] of 3 was ended by signal 9
busy|-u NOTHING|2|cannot write $OUT/busy/png/frame_000250.png
EOF_CASES
ZINGORBALS_SEGMENT_PRESENTS=0 "$CAPTURE" --quiet --stop 3 --video "$OUT/zero.mp4" 2>"$OUT/zero.err"
[ $? = 2 ] && grep -q 'ZINGORBALS_SEGMENT_PRESENTS takes a present count' "$OUT/zero.err" ||
    fail "a piece of 0 presents: $(cat "$OUT/zero.err")"

# A signal to the capture alone, or to it with its workers and their ffmpegs (a terminal's Ctrl-C
# reaches its whole process group): status 128 + the signal, and no worker or file of ours left.
set -m
for case in TERM:143:alone INT:130:group HUP:129:alone; do
    IFS=: read -r sig want whom <<<"$case"
    dir=$OUT/sig_$sig
    mkdir "$dir"
    : >"$OUT/pieces"
    "$CAPTURE" --quiet "${PLAY[@]}" --stop 100000 --jobs 3 --video "$dir/v.mp4" 2>"$dir.err" &
    pid=$!
    for _ in $(seq 1 200); do
        [ "$(wc -l <"$OUT/pieces")" -ge 4 ] && break
        sleep 0.1
    done
    workers=$(pgrep -P $pid -x zingorbals-capt | paste -sd' ')
    [ "$(echo $workers | wc -w)" = 3 ] || fail "SIG$sig: workers running: $workers"
    if [ "$whom" = group ]; then kill -"$sig" -- -$pid; else kill -"$sig" $pid; fi
    wait $pid
    status=$?
    [ $status = "$want" ] || fail "SIG$sig to the $whom: status $status, want $want ($(cat "$dir.err"))"
    grep -q "after present" "$dir.err" || fail "SIG$sig said: $(cat "$dir.err")"
    [ "$(grep -c zingorbals-capture "$dir.err")" = 1 ] || fail "SIG$sig: more than one message: $(cat "$dir.err")"
    for w in $workers; do
        kill -0 "$w" 2>/dev/null && fail "SIG$sig to the $whom: worker $w still runs"
    done
    [ -z "$(ls -A "$dir")" ] || fail "SIG$sig to the $whom left: $(ls -A "$dir")"
done
set +m
echo "PASS"
