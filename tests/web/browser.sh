#!/usr/bin/env bash
# The page in headless Chromium (make test-web): its frames against the capture tool's with the
# same seed, keys through the browser, the start-up question, a hidden page, refused parameters,
# and recordings both ways: one made by the desktop program replays in the page (by URL and by
# choosing the file) and in the capture tool to the state its game ended in, and those made in the
# page (by keyboard, and by touch on an emulated phone) replay in the desktop program and the
# capture tool to the page's; full screen against the capture's frame; the picture and the touch
# controls on screens of every shape; the player's pause and mute; and the page as one file
# (zingorbals.html) opened from disk. The page is the published folder make web writes
# (WEB_BUILD/site), served alone as well.
#   tests/web/browser.sh WEB_BUILD CAPTURE_TOOL PROGRAM
# Exits 77 (skipped) when the page, the browser or the browser driver is not to be had. Needs the
# display scripts/with-display provides, for the desktop program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "$1" && pwd)
capture=$2
program=$3

skip() { echo "skipped: $*"; exit 77; }
site=$web/site
[ -f "$site/index.html" ] && [ -f "$site/index.wasm" ] || skip "no page in $site (make web)"
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || skip "no chromium (apt-get install chromium)"
command -v node >/dev/null || skip "no node"
[ -x "$capture" ] || { echo "no capture tool at $capture" >&2; exit 1; }
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under scripts/with-display" >&2; exit 1; }

# puppeteer-core from npm, kept beside the page; it drives the system's chromium.
npm_dir=$web/npm
if [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  command -v npm >/dev/null || skip "no npm"
  mkdir -p "$npm_dir"
  npm install --no-audit --no-fund --prefix "$npm_dir" puppeteer-core@24 >/dev/null || skip "npm could not install puppeteer-core"
fi

tmp=$(mktemp -d)
. "$here/../../scripts/serve_dir.inc"
cleanup() {
  stop_servers
  rm -rf "$tmp"
}
trap cleanup EXIT

# The capture tool's frames the page must equal: the intro with seed 1, and the key script with
# seed 2 (the same events the test sends through the browser, see keys.keys).
"$capture" --seed 1 --quiet --frames 1,2,30,240,600,3000,6401 --out "$tmp/intro" --stop 6401
"$capture" --seed 2 --quiet --script "$here/keys.keys" --frames 70,190,260,330,400 --out "$tmp/keys" --stop 400
# The frames about the page's pauses (browser.cjs: pauseAndMute).
"$capture" --seed 1 --quiet --frames 102,110,112,130 --out "$tmp/pause" --stop 130
# The sound the page must equal: the attract game's, intro music and game effects.
"$capture" --seed 2 --quiet --script "$here/../../scripts/attract.keys" --wav "$tmp/attract.wav"

# The published files are served from a folder of their own, with the desktop's recording beside it.
serve=$tmp/serve
mkdir -p "$serve"
for f in "$site"/*; do ln -s "$f" "$serve/${f##*/}"; done
ln -s "$here/../../scripts/attract.keys" "$serve/attract.keys"
# Recordings at and past the size the desktop takes, and files it refuses, made here (too large to
# keep in the repository): a million events in 16 MB, 50 MB, UTF-16, a NUL byte.
recordings=$tmp/recordings
mkdir -p "$recordings"
python3 - "$recordings" <<'EOF_PY'
import sys
out = sys.argv[1]
def fill(name, size):
    head = "zingorbals-keys 1\nseed 3\nanswer no\n10 press Escape\n"
    lines, used, f = [head], len(head), 20
    while True:
        pair = "%d down Left\n%d up Left\n" % (f, f + 1)
        if used + len(pair) > size: break
        lines.append(pair); used += len(pair); f += 2
    open(out + "/" + name, "w").write("".join(lines))
fill("big.keys", 16 << 20)
fill("huge.keys", 50 << 20)
open(out + "/utf16.keys", "wb").write("zingorbals-keys 1\nanswer no\n10 press Escape\n".encode("utf-16"))
open(out + "/nul.keys", "wb").write(b"zingorbals-keys 1\nanswer no\n10 press\0 Escape\n")
EOF_PY
for f in "$recordings"/*.keys; do ln -s "$f" "$serve/${f##*/}"; done
desktop_state=$(bash "$here/record_desktop.sh" "$program" "$serve/desktop.keys") ||
  { echo "FAIL the desktop program's recorded game" >&2; exit 1; }
echo "desktop: $desktop_state"
captured=$(ZINGORBALS_STATE_LINE=1 "$capture" --quiet --script "$serve/desktop.keys") || { echo "FAIL capturing the desktop's recording" >&2; exit 1; }
[ "$captured" = "$desktop_state" ] || { echo "FAIL the capture of the desktop's recording ended elsewhere: $captured" >&2; exit 1; }

# The page, served on this machine only.
# And the published folder alone, as it is.
serve_dir "$site" "$tmp/site-server.log" || exit 1
site_port=$port
serve_dir "$serve" "$tmp/server.log" || exit 1

status=0
DESKTOP_STATE=$desktop_state DESKTOP_KEYS=$serve/desktop.keys PAGE_OUT=$tmp RECORDINGS=$recordings ONE_FILE=$site/zingorbals.html \
  SITE_URL=http://127.0.0.1:$site_port/ \
  NODE_PATH=$npm_dir/node_modules CHROMIUM=$chromium node "$here/browser.cjs" "http://127.0.0.1:$port/" "$tmp" "$here/keys.keys" ||
  status=1

# The recordings made in the page (by keyboard, and by touch alone on a phone), replayed by the
# desktop program and the capture tool.
for name in keyboard touch-upright touch-sideways; do
  keys=$tmp/$name.keys
  if [ ! -s "$keys" ] || [ ! -s "$tmp/$name.state" ]; then
    echo "FAIL recording: the page gave no $name recording and state line"; status=1; continue
  fi
  page_state=$(cat "$tmp/$name.state")
  replayed=$(ZINGORBALS_STATE_LINE=1 timeout 120 "$program" --replay "$keys" 2>"$tmp/replay.err") || true
  if [ "$replayed" = "$page_state" ]; then echo "ok   recording: the page's $name recording replays in the desktop program"
  else echo "FAIL recording: the page's $name recording replays in the desktop program to \"$replayed\", not \"$page_state\" ($(cat "$tmp/replay.err"))"; status=1; fi
  captured=$(ZINGORBALS_STATE_LINE=1 "$capture" --quiet --script "$keys") || true
  if [ "$captured" = "$page_state" ]; then echo "ok   recording: the page's $name recording replays in the capture tool"
  else echo "FAIL recording: the page's $name recording replays in the capture tool to \"$captured\", not \"$page_state\""; status=1; fi
done
exit $status
