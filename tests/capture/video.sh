#!/bin/bash
# --video: H.264 + AAC at 60 fps, one picture per present, sound exactly as long as the pictures.
. "$(dirname "$0")/common.inc"
command -v ffprobe >/dev/null || skip "no ffmpeg"

# The user's files of the names the capture's own once had stay as they were.
echo "mine" >"$OUT/v.mp4.video.mp4"
echo "mine" >"$OUT/v.mp4.sound.wav"
capture --script "$HERE/hit.keys" --video "$OUT/v.mp4" --stop 180
[ "$(ls "$OUT" | paste -sd' ')" = "v.mp4 v.mp4.sound.wav v.mp4.video.mp4" ] || fail "temporary files left: $(ls "$OUT")"
for f in "$OUT/v.mp4.video.mp4" "$OUT/v.mp4.sound.wav"; do
    [ "$(cat "$f")" = mine ] || fail "the user's ${f##*/} was overwritten"
done
streams=$(ffprobe -v error -show_entries stream=codec_name,r_frame_rate,nb_frames,duration,sample_rate,channels \
    -of compact=p=0:nk=1 "$OUT/v.mp4")
video=$(echo "$streams" | grep '^h264')
audio=$(echo "$streams" | grep '^aac')
[ "$(echo "$video" | cut -d'|' -f2-4)" = "60/1|3.000000|180" ] || fail "video stream: $video, want 180 frames at 60 fps"
echo "$audio" | grep -q '^aac|44100|2|' || fail "audio stream: $audio"
[ "$(echo "$audio" | cut -d'|' -f5)" = "3.000000" ] || fail "audio stream: $audio, want 3 s"

# What goes down the pipe is the PNG frames' picture, one frame per present: an ffmpeg put in
# front of the real one keeps it. The planes the capture makes agree with ffmpeg's conversion of
# the PNG (luma within a level, the colour differences on average: chroma is sited differently);
# a flipped, shifted or swapped plane is far off.
real=$(command -v ffmpeg)
mkdir "$OUT/bin"
printf '#!/bin/sh\ncase "$*" in *rawvideo*) tee "%s" | "%s" "$@";; *) exec "%s" "$@";; esac\n' \
    "$OUT/pipe.raw" "$real" "$real" > "$OUT/bin/ffmpeg"
chmod +x "$OUT/bin/ffmpeg"
PATH="$OUT/bin:$PATH" capture --script "$HERE/hit.keys" --video "$OUT/w.mp4" --frames 1,90,150 --out "$OUT/f" --stop 150
for n in 1 90 150; do
    ffmpeg -v error -i "$OUT/f/frame_$(printf %06d $n).png" -pix_fmt yuv420p -f rawvideo "$OUT/ref_$n.yuv" ||
        fail "ffmpeg could not convert frame $n"
done
check "$OUT" <<'PY'
import os, sys
out = sys.argv[1]
rgba, i420 = 800 * 600 * 4, 800 * 600 * 3 // 2
size = os.path.getsize(f"{out}/pipe.raw")
assert size == 150 * i420, f"the pipe carried {size} bytes, want 150 I420 frames (as RGBA {150 * rgba})"
with open(f"{out}/pipe.raw", "rb") as f:
    raw = f.read()
for n in (1, 90, 150):
    ours = raw[(n - 1) * i420:n * i420]
    with open(f"{out}/ref_{n}.yuv", "rb") as f:
        ref = f.read()
    for plane, a, b, worst, mean in (("Y", 0, 480000, 1, 0.01), ("U", 480000, 600000, 40, 0.5),
                                     ("V", 600000, 720000, 40, 0.5)):
        d = [abs(x - y) for x, y in zip(ours[a:b], ref[a:b])]
        assert max(d) <= worst and sum(d) / len(d) <= mean, \
            f"frame {n} plane {plane}: largest difference {max(d)}, mean {sum(d) / len(d):.3f}"
PY
echo "PASS"
