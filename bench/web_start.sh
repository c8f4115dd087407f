#!/usr/bin/env bash
# The page's sizes, raw and gzip-compressed (goal: 2 MB compressed in all), and the time from
# loading it to its first intro frame in headless Chromium (goal: 1.5 s), best and median of 5.
# The page is the published folder, WEB_BUILD/site.
#   bench/web_start.sh WEB_BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "$1" && pwd)
site=$web/site
[ -f "$site/index.wasm" ] || { echo "no page in $site (make web)"; exit 77; }

total_raw=0 total_gz=0
for f in index.html index.js index.wasm zingorbals-32.png zingorbals-256.png $(cd "$site" && ls index.data 2>/dev/null || true); do
  raw=$(stat -c %s "$site/$f")
  gz=$(gzip -9 -c "$site/$f" | wc -c)
  total_raw=$((total_raw + raw)) total_gz=$((total_gz + gz))
  printf '%-18s %9d bytes raw %9d gzip\n' "$f" "$raw" "$gz"
done
printf '%-18s %9d bytes raw %9d gzip (%.2f MB)\n' all "$total_raw" "$total_gz" "$(echo "$total_gz / 1048576" | bc -l)"

chromium=$(command -v chromium || true)
npm_dir=$web/npm
if [ -z "$chromium" ] || [ ! -d "$npm_dir/node_modules/puppeteer-core" ]; then
  echo "start time: not measured (needs chromium and make test-web's puppeteer-core)"
  exit 0
fi
log=$(mktemp /tmp/zing-bench-server.XXXXXX)
. "$here/../scripts/serve_dir.inc"
trap 'stop_servers; rm -f "$log"' EXIT
serve_dir "$site" "$log"
NODE_PATH=$npm_dir/node_modules CHROMIUM=$chromium node "$here/web_start.cjs" "http://127.0.0.1:$port/"
