#!/bin/bash
# --video: H.264 + AAC at 60 fps, one picture per present, sound exactly as long as the pictures.
. "$(dirname "$0")/common.inc"
command -v ffprobe >/dev/null || skip "no ffmpeg"

capture --script "$HERE/hit.keys" --video "$OUT/v.mp4" --stop 180
[ -z "$(ls "$OUT" | grep -v '^v.mp4$')" ] || fail "temporary files left: $(ls "$OUT")"
streams=$(ffprobe -v error -show_entries stream=codec_name,r_frame_rate,nb_frames,duration,sample_rate,channels \
    -of compact=p=0:nk=1 "$OUT/v.mp4")
video=$(echo "$streams" | grep '^h264')
audio=$(echo "$streams" | grep '^aac')
[ "$(echo "$video" | cut -d'|' -f2-4)" = "60/1|3.000000|180" ] || fail "video stream: $video, want 180 frames at 60 fps"
echo "$audio" | grep -q '^aac|44100|2|' || fail "audio stream: $audio"
[ "$(echo "$audio" | cut -d'|' -f5)" = "3.000000" ] || fail "audio stream: $audio, want 3 s"
echo "PASS"
