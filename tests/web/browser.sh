#!/usr/bin/env bash
# The page in headless Chromium (make test-web): its frames against the capture tool's with the
# same seed, keys through the browser, the start-up question, a hidden page, refused parameters.
#   tests/web/browser.sh WEB_BUILD CAPTURE_TOOL
# Exits 77 (skipped) when the page, the browser or the browser driver is not to be had.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "$1" && pwd)
capture=$2

skip() { echo "skipped: $*"; exit 77; }
[ -f "$web/index.html" ] && [ -f "$web/index.wasm" ] || skip "no page in $web (make web)"
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || skip "no chromium (apt-get install chromium)"
command -v node >/dev/null || skip "no node"
[ -x "$capture" ] || { echo "no capture tool at $capture" >&2; exit 1; }

# puppeteer-core from npm, kept beside the page; it drives the system's chromium.
npm_dir=$web/npm
if [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  command -v npm >/dev/null || skip "no npm"
  mkdir -p "$npm_dir"
  npm install --no-audit --no-fund --prefix "$npm_dir" puppeteer-core@24 >/dev/null || skip "npm could not install puppeteer-core"
fi

tmp=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The capture tool's frames the page must equal: the intro with seed 1, and the key script with
# seed 2 (the same events the test sends through the browser, see keys.keys).
"$capture" --seed 1 --quiet --frames 1,2,30,240,600 --out "$tmp/intro" --stop 600
"$capture" --seed 2 --quiet --script "$here/keys.keys" --frames 70,190,260,330,400 --out "$tmp/keys" --stop 400

# The page, served on this machine only; the server picks a free port and names it.
python3 -u -m http.server --bind 127.0.0.1 --directory "$web" 0 >"$tmp/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 50); do
  port=$(grep -oE 'port [0-9]+' "$tmp/server.log" | head -1 | cut -d' ' -f2 || true)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$tmp/server.log" >&2; echo "the page server did not start" >&2; exit 1; }

NODE_PATH=$npm_dir/node_modules CHROMIUM=$chromium node "$here/browser.cjs" "http://127.0.0.1:$port/" "$tmp" "$here/keys.keys"
