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
echo "PASS"
