#!/usr/bin/env bash
# The Windows executables (make windows) under Wine in the virtual display: only Windows' own DLLs
# imported, the icon and version resources, the zip's contents, the capture tool's frames equal to the Linux one's, the program's
# command line, and recordings made on Linux replayed by zingorbals.exe to the same end.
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

# The zip: the two programs, README.txt and the licence.
zip=$win/zingorbals-$version-win64.zip
listed=$(cd "$tmp" && cmake -E tar tf "$zip" | sort | paste -sd" ")
[ "$listed" = "LICENSE.txt README.txt zingorbals-capture.exe zingorbals.exe" ] && echo "ok   the zip holds $listed" ||
  fail "the zip holds: $listed"

# The command line.
v=$(run "$win/zingorbals.exe" --version 2>&1 | tr -d '\r')
[ "$v" = "zingorbals $version" ] && echo "ok   --version: $v" || fail "--version printed: $v"
set +e
err=$(run "$win/zingorbals.exe" --no-such-option 2>&1 >/dev/null | tr -d '\r'); rc=$?
set -e
[ $rc = 2 ] && [[ "$err" == *"unknown option '--no-such-option'"* ]] && echo "ok   an unknown option: status 2" ||
  fail "an unknown option: status $rc, said: $err"

# Frames: the intro with seed 1 and the attract run, equal to the Linux capture's to the byte.
"$capture" --quiet --seed 1 --frames 1,300,3000 --out "$tmp/linux-intro" --stop 3000
run "$win/zingorbals-capture.exe" --quiet --seed 1 --frames 1,300,3000 --out "$tmp/win-intro" --stop 3000 ||
  fail "zingorbals-capture.exe ended with status $?"
attract="$here/../../scripts/attract.keys"
"$capture" --quiet --seed 2 --script "$attract" --frames 600,1500,3000 --out "$tmp/linux-attract"
run "$win/zingorbals-capture.exe" --quiet --seed 2 --script "$attract" --frames 600,1500,3000 \
  --out "$tmp/win-attract" || fail "zingorbals-capture.exe ended with status $?"
for dir in intro attract; do
  for f in "$tmp/linux-$dir"/*.png; do
    cmp -s "$f" "$tmp/win-$dir/$(basename "$f")" && echo "ok   $dir $(basename "$f") is the Linux one" ||
      fail "$dir $(basename "$f") differs from the Linux one"
  done
done

# A recording made on Linux, replayed by the real program in a window: the same end as the
# Linux capture of it.
want=$(ZINGORBALS_STATE_LINE=1 "$capture" --quiet --script "$here/replay.keys")
got=$(ZINGORBALS_STATE_LINE=1 SDL_AUDIODRIVER=dummy run "$win/zingorbals.exe" --replay "$here/replay.keys" 2>/dev/null | tr -d '\r') || true
[ "$got" = "$want" ] && echo "ok   a Linux recording replays in zingorbals.exe to: $got" ||
  fail "a Linux recording replays in zingorbals.exe to \"$got\", not \"$want\""
exit $status
