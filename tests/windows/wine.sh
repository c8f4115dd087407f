#!/usr/bin/env bash
# The Windows executables (make windows) under Wine in the virtual display: only Windows' own DLLs
# imported, the icon and version resources, the zip's contents, the capture tool's frames and sound
# equal to the Linux one's and its video through ffmpeg on PATH, the program's command line, its
# window, sound, keys, Ctrl+C and full screen, its pause and mute keys, and recordings made on either
# system replayed on the other to the same end.
#   tests/windows/wine.sh WIN_BUILD LINUX_CAPTURE_TOOL VERSION
# Exits 77 (skipped) when the Windows build or Wine is not there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
win=$(cd "$1" && pwd)
capture=$2
version=$3
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; status=1; }
[ -f "$win/zingorbals.exe" ] && [ -f "$win/zingorbals-capture.exe" ] || skip "no Windows build in $win (make windows)"
command -v wine >/dev/null || skip "no wine (scripts/install-deps windows)"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under scripts/with-display" >&2; exit 1; }
status=0
tmp=$(mktemp -d /tmp/zing-wine.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT

# A prefix of our own; no crash dialog (a crash ends with status 5 instead of waiting), no
# window-manager hand-over (a close would wait 2 s), no Mono or Gecko.
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
timeout 120 wineboot -i >/dev/null 2>&1 || { echo "FAIL: wineboot" >&2; exit 1; }
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
run() { timeout 300 wine "$@"; }

# Imports: Windows' own DLLs only (the C and C++ run-times and every library are linked in).
allowed='^(ADVAPI32|GDI32|IMM32|KERNEL32|msvcrt|ole32|OLEAUT32|OPENGL32|SETUPAPI|SHELL32|USER32|VERSION|WINMM)\.dll$'
for exe in zingorbals.exe zingorbals-capture.exe; do
  others=$(x86_64-w64-mingw32-objdump -p "$win/$exe" | sed -n 's/^\s*DLL Name: //p' | grep -Eiv "$allowed" || true)
  [ -z "$others" ] && echo "ok   $exe imports only Windows' DLLs" || fail "$exe imports $others"
done

# The icon and the version as resources (Explorer shows them).
for exe in zingorbals.exe zingorbals-capture.exe; do
  res=$(wrestool -l "$win/$exe" 2>&1 || true)
  grep -q -- '--type=14 ' <<<"$res" && grep -q -- '--type=16 ' <<<"$res" &&
    echo "ok   $exe carries its icon and version" || fail "$exe resources: $res"
done

# The zip: one folder holding the two programs, README.txt and the licence; the programs without
# their debug information, and running as they are; the texts with Windows' line ends.
folder=zingorbals-$version-win64
zip=$win/$folder.zip
listed=$(cd "$tmp" && cmake -E tar tf "$zip" | sort | paste -sd" ")
[ "$listed" = "$folder/ $folder/LICENSE.txt $folder/README.txt $folder/zingorbals-capture.exe $folder/zingorbals.exe" ] &&
  echo "ok   the zip holds $listed" || fail "the zip holds: $listed"
mkdir "$tmp/unzipped"
(cd "$tmp/unzipped" && cmake -E tar xf "$zip")
for exe in zingorbals zingorbals-capture; do
  f=$tmp/unzipped/$folder/$exe.exe
  debug=$(x86_64-w64-mingw32-objdump -h "$f" 2>&1 | awk '$2 ~ /^\.debug/ {print $2}' | paste -sd' ')
  v=$(run "$f" --version 2>&1 | tr -d '\r')
  [ -z "$debug" ] && [ "$v" = "$exe $version" ] && echo "ok   the zip's $exe.exe is stripped ($(stat -c %s "$f") bytes) and answers $v" ||
    fail "the zip's $exe.exe: debug sections ${debug:-none}, --version said $v"
done
for txt in README.txt LICENSE.txt; do
  f=$tmp/unzipped/$folder/$txt
  lines=$(wc -l <"$f")
  crlf=$(grep -c $'\r$' "$f" || true)
  [ "$lines" -gt 5 ] && [ "$crlf" = "$lines" ] && [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' ')" = 0d0a ] &&
    echo "ok   $txt has CRLF line ends ($lines lines)" || fail "$txt: $crlf of $lines lines end in CRLF"
done

# The command line.
v=$(run "$win/zingorbals.exe" --version 2>&1 | tr -d '\r')
[ "$v" = "zingorbals $version" ] && echo "ok   --version: $v" || fail "--version printed: $v"
set +e
err=$(run "$win/zingorbals.exe" --no-such-option 2>&1 >/dev/null | tr -d '\r'); rc=$?
set -e
[ $rc = 2 ] && [[ "$err" == *"unknown option '--no-such-option'"* ]] && echo "ok   an unknown option: status 2" ||
  fail "an unknown option: status $rc, said: $err"

# Frames and sound: the intro with seed 1 to its last present, and the attract run, equal to the
# Linux capture's to the byte (the intro's sound is the music alone: the music library built here
# from Debian's sources plays the very samples of Debian's own build).
"$capture" --quiet --seed 1 --frames 1,300,3000,6401 --out "$tmp/linux-intro" --stop 6401 --wav "$tmp/linux-intro.wav"
run "$win/zingorbals-capture.exe" --quiet --seed 1 --frames 1,300,3000,6401 --out "$tmp/win-intro" --stop 6401 \
  --wav "$tmp/win-intro.wav" || fail "zingorbals-capture.exe ended with status $?"
attract="$here/../../scripts/attract.keys"
"$capture" --quiet --seed 2 --script "$attract" --frames 600,1500,3000 --out "$tmp/linux-attract" --wav "$tmp/linux-attract.wav"
run "$win/zingorbals-capture.exe" --quiet --seed 2 --script "$attract" --frames 600,1500,3000 \
  --out "$tmp/win-attract" --wav "$tmp/win-attract.wav" || fail "zingorbals-capture.exe ended with status $?"
for dir in intro attract; do
  for f in "$tmp/linux-$dir"/*.png; do
    cmp -s "$f" "$tmp/win-$dir/$(basename "$f")" && echo "ok   $dir $(basename "$f") is the Linux one" ||
      fail "$dir $(basename "$f") differs from the Linux one"
  done
  [ -s "$tmp/linux-$dir.wav" ] && cmp "$tmp/linux-$dir.wav" "$tmp/win-$dir.wav" &&
    echo "ok   the $dir's sound is the Linux one ($(stat -c %s "$tmp/linux-$dir.wav") bytes)" ||
    fail "the $dir's sound differs from the Linux one"
done

# --video: with no ffmpeg on PATH refused, saying so. With an ffmpeg.exe on PATH (a stand-in that
# reports what reached it, tests/windows/fake_ffmpeg.c) the frames go down the piece's pipe, the
# sound down its own, and the joining step gets the list of pieces and the sound, the names with a
# space in them whole through cmd.exe; no temporary stays.
set +e
err=$(run "$win/zingorbals-capture.exe" --quiet --stop 3 --video "$(winepath -w "$tmp/v.mp4")" 2>&1 >/dev/null | tr -d '\r')
rc=${PIPESTATUS[0]}
set -e
[ "$rc" = 2 ] && [[ "$err" == *"--video needs ffmpeg on PATH"* ]] && [ ! -e "$tmp/v.mp4" ] &&
  echo "ok   --video without ffmpeg: status 2, $err" || fail "--video without ffmpeg: status $rc, said: $err"
mkdir "$tmp/ffmpeg-bin" "$tmp/my videos"
x86_64-w64-mingw32-gcc-posix -O2 -o "$tmp/ffmpeg-bin/ffmpeg.exe" "$here/fake_ffmpeg.c"
video_win=$(winepath -w "$tmp/my videos/my game.mp4")
rc=0
WINEPATH=$(winepath -w "$tmp/ffmpeg-bin") run "$win/zingorbals-capture.exe" --quiet --stop 3 --video "$video_win" || rc=$?
report=$(tr -d '\r' <"$tmp/my videos/my game.mp4" 2>/dev/null || true)
frames=$((3 * 800 * 600 * 3 / 2)) sound=$((3 * 735 * 4))   # I420 frames, 1.5 bytes a pixel; 16-bit stereo
grep -qxF "arg $video_win" <<<"$report" && grep -qxF "stdin $frames" <<<"$report" && grep -qxF "stdin $sound" <<<"$report" &&
  [[ "$report" == *"input $video_win.pieces-"??????"/list.txt "* ]] && [[ "$report" == *"input $video_win.pieces-"??????"/0000.mp4 "* ]] &&
  [[ "$report" == *"input $video_win.pieces-"??????"/sound.m4a "* ]] &&
  [ "$rc" = 0 ] && [ "$(ls "$tmp/my videos")" = "my game.mp4" ] &&
  echo "ok   --video with ffmpeg on PATH: $frames bytes of frames and $sound of sound piped, the joining step given both" ||
  fail "--video with ffmpeg on PATH: status $rc, left $(ls "$tmp/my videos" | paste -sd,), ffmpeg saw: $report"

# A recording made on Linux, replayed by the real program in a window: the same end as the
# Linux capture of it.
want=$(ZINGORBALS_STATE_LINE=1 "$capture" --quiet --script "$here/replay.keys")
got=$(ZINGORBALS_STATE_LINE=1 SDL_AUDIODRIVER=dummy run "$win/zingorbals.exe" --replay "$here/replay.keys" 2>/dev/null | tr -d '\r') || true
[ "$got" = "$want" ] && echo "ok   a Linux recording replays in zingorbals.exe to: $got" ||
  fail "a Linux recording replays in zingorbals.exe to \"$got\", not \"$want\""
# The maximum amplitude (0..1) of what the null sink plays during the next $1 seconds.
sink_level() {
  timeout "$1" parec --device="$ZING_PULSE_SINK.monitor" --format=s16le --rate=44100 --channels=2 --raw "$tmp/sink.raw" || true
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$tmp/sink.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
louder() { awk -v a="${1:-0}" -v b="$2" 'BEGIN { exit !(a > b) }'; }
windows_titled() {   # "WIDTHxHEIGHT ID" of each viewable window titled as the program's
  xwininfo -root -tree 2>/dev/null | grep '"Quarnelith Intro"' | awk '{print $1}' | while read -r id; do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable &&
      xwininfo -id "$id" | awk -v id="$id" '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h, id}'
  done
}
# Waits up to 60 s for the question box (the titled window that is not the 800 x 600 one, framed
# by Wine), focuses it.
focus_box() {
  local box=""
  for _ in $(seq 600); do box=$(windows_titled | grep -Ev '^80[0-9]x6[0-3][0-9] ' | head -1 || true); [ -n "$box" ] && break; sleep 0.1; done
  [ -n "$box" ] || return 1
  sleep 1
  xdotool windowfocus --sync "${box#* }" 2>/dev/null || true
}
wait_for() {   # wait_for PATTERN: up to 60 s for a window of a size matching it
  for _ in $(seq 600); do windows_titled | cut -d' ' -f1 | grep -qE "$1" && return 0; sleep 0.1; done
  return 1
}

# The question answered No (Tab to the button, Space): an 800 x 600 window, the intro's music on
# the null sink, the window's picture one of the capture's frames; Escape ends the intro and Escape
# again the program, with status 0.
if [ -n "${ZING_PULSE_SINK:-}" ]; then
  timeout 120 wine "$win/zingorbals.exe" --record "$tmp/no.keys" >"$tmp/no.out" 2>"$tmp/no.err" &
  pid=$!
  focus_box || fail "zingorbals.exe showed no question box"
  xdotool key Tab space                  # No
  # Wine draws the frame of a window no window manager handles inside it: 800 x 600 and its frame.
  wait_for '^80[0-9]x6[0-3][0-9]$' && echo "ok   No opens an 800x600 window" ||
    fail "No opened no 800x600 window: $(windows_titled | cut -d' ' -f1 | paste -sd' ')"
  level=$(sink_level 4)
  louder "$level" 0.02 && echo "ok   the intro's music is heard (maximum amplitude $level)" ||
    fail "the intro is silent on the null sink (maximum amplitude ${level:-none})"
  # The window's drawing area: Wine's child window inside its frame.
  area=$(xwininfo -root -tree | grep -A3 '"Quarnelith Intro"' | awk '$2 == "(has" && $6 ~ /^800x600\+/ {print $1}' | head -1)
  # The player's keys: M silences the music and M again brings it back; P silences it and the
  # picture stands still, P again goes on.
  xdotool key m; sleep 0.3
  muted=$(sink_level 1.5)
  xdotool key m; sleep 0.3
  unmuted=$(sink_level 1)
  ! louder "$muted" 0.0005 && louder "$unmuted" 0.02 && echo "ok   M mutes ($muted), M again unmutes ($unmuted)" ||
    fail "M: maximum amplitude ${muted:-none} muted, ${unmuted:-none} after M again"
  xdotool key p; sleep 0.5
  timeout 20 import -window "${area:-none}" "$tmp/paused.png" 2>/dev/null || true
  paused=$(sink_level 1.5)
  timeout 20 import -window "${area:-none}" "$tmp/paused-later.png" 2>/dev/null || true
  xdotool key p; sleep 0.3
  resumed=$(sink_level 1)
  ! louder "$paused" 0.0005 && louder "$resumed" 0.02 && [ -s "$tmp/paused.png" ] &&
    cmp -s <(convert "$tmp/paused.png" rgb:-) <(convert "$tmp/paused-later.png" rgb:-) &&
    echo "ok   P pauses (silent, $paused, and the picture still), P again goes on ($resumed)" ||
    fail "P: maximum amplitude ${paused:-none} paused, ${resumed:-none} after P again, or the picture moved"
  # The picture: Return held (the recording marks the presents it spans), the program stopped, the
  # window's drawing area photographed.
  exe=$(pgrep -P $pid -x zingorbals.exe || true)
  if [ -n "$exe" ] && [ -n "$area" ]; then
    xdotool keydown Return; sleep 0.25
    kill -STOP "$exe"; sleep 0.2
    timeout 20 import -window "$area" "$tmp/window.png" 2>/dev/null || fail "no picture of the window's area"
    kill -CONT "$exe"; sleep 0.25
    xdotool keyup Return; sleep 0.5
  else
    fail "no process (${exe:-none}) or no 800x600 drawing area (${area:-none}) to photograph"
  fi
  xdotool key Escape; sleep 1; xdotool key Escape
  rc=0; wait $pid || rc=$?
  [ $rc = 0 ] && echo "ok   Escape, Escape: status 0" || fail "Escape, Escape: status $rc ($(tr -d '\r' <"$tmp/no.err"))"
  range=$(awk '$2 == "down" && $3 == "Return" { d = $1 } $2 == "up" && $3 == "Return" && d { print d "-" $1; exit }' "$tmp/no.keys")
  match=""
  if [ -n "$range" ] && [ -s "$tmp/window.png" ]; then
    "$capture" --quiet --script "$tmp/no.keys" --frames "$range" --out "$tmp/no-frames" >/dev/null
    convert "$tmp/window.png" -depth 8 rgb:"$tmp/window.rgb"
    for n in $(seq "${range%-*}" "${range#*-}"); do
      convert "$tmp/no-frames/$(printf 'frame_%06d.png' "$n")" -depth 8 rgb:"$tmp/frame.rgb"
      cmp -s "$tmp/window.rgb" "$tmp/frame.rgb" && { match=$n; break; }
    done
  fi
  [ -n "$match" ] && echo "ok   the window shows the capture's present $match (of $range)" ||
    fail "the window's picture equals none of the capture's presents ${range:-(no Return recorded)}"
else
  fail "no PulseAudio null sink (run under scripts/with-display)"
fi

# Ctrl+C in the command prompt it was started from (Wine hands the prompt's programs a SIGINT as
# Windows' Ctrl+C event): the intro ends at once, with the status SIGINT gives on Linux.
SDL_AUDIODRIVER=dummy timeout 120 wine cmd /c "$(winepath -w "$win/zingorbals.exe")" >/dev/null 2>"$tmp/int.err" &
pid=$!
focus_box || fail "zingorbals.exe from the prompt showed no question box"
xdotool key Tab space
wait_for '^80[0-9]x6[0-3][0-9]$' || fail "No opened no window before Ctrl+C"
sleep 1
exe=$(pgrep -x zingorbals.exe | head -1 || true)
[ -n "$exe" ] && kill -INT "$exe"
t0=$(date +%s%N)
rc=0; wait $pid || rc=$?
ms=$((($(date +%s%N) - t0) / 1000000))
[ $rc = 130 ] && echo "ok   Ctrl+C: status 130 after $ms ms" || fail "Ctrl+C: status $rc after $ms ms"

# A game played in zingorbals.exe under --record, the question answered Yes: full screen on a wide
# screen of its own (black bars left and right of the 4:3 picture), keys sent with xdotool; the
# Linux capture tool replays the recording to the state it ended in.
wineserver -k >/dev/null 2>&1 || true    # its next programs open the wide screen
. "$here/../../scripts/displays.inc"
wide=$(free_display $(( ${DISPLAY#:} + 40 )))
Xvfb ":$wide" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wineserver -k >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
export DISPLAY=":$wide"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
rec=$tmp/windows.keys
ZINGORBALS_STATE_LINE=1 SDL_AUDIODRIVER=dummy timeout 120 wine "$win/zingorbals.exe" --record "$rec" >"$tmp/rec.out" 2>"$tmp/rec.err" &
pid=$!
focus_box || fail "zingorbals.exe showed no question box"
xdotool key Return                       # Yes
if wait_for '^1280x720$'; then
  sleep 1.5
  import -window root "$tmp/full.png" 2>/dev/null || true
  lit() { convert "$tmp/full.png" -crop "$1" +repage -format "%[fx:maxima]" info: 2>/dev/null || echo none; }
  # The 4:3 picture is 960 x 720, centred: bars of 160 on each side.
  [ "$(lit 160x720+0+0)" = 0 ] && [ "$(lit 160x720+1120+0)" = 0 ] && [ "$(lit 960x720+160+0)" != 0 ] &&
    echo "ok   Yes gives full screen (1280x720), black bars beside the picture" ||
    fail "full screen on 1280x720: left bar $(lit 160x720+0+0), right bar $(lit 160x720+1120+0), picture $(lit 960x720+160+0)"
else
  fail "Yes gave no full screen: $(windows_titled | cut -d' ' -f1 | paste -sd' ')"
fi
xdotool key Escape; sleep 1              # the intro ends
xdotool key Return; sleep 2.5            # a game starts; its shield goes down
for _ in 1 2 3; do xdotool key space; sleep 0.2; done
xdotool keydown Right; sleep 0.4; xdotool keyup Right
for _ in 1 2 3; do xdotool key space; sleep 0.2; done
xdotool key Escape                       # the game ends
rc=0; wait $pid || rc=$?
live=$(tr -d '\r' <"$tmp/rec.out")
[ $rc = 0 ] && [ -n "$live" ] && echo "ok   a game recorded in zingorbals.exe ends with status 0: $live" ||
  fail "the recorded game ended with status $rc: $(tr -d '\r' <"$tmp/rec.err")"
replayed=$(ZINGORBALS_STATE_LINE=1 "$capture" --quiet --script "$rec" 2>&1) || true
[ -n "$live" ] && [ "$replayed" = "$live" ] && echo "ok   the Linux capture tool replays it to the same state" ||
  fail "the Linux capture tool replays the Windows recording to \"$replayed\""
exit $status
