#!/usr/bin/env bash
# The page's CPU per second of intro in headless Chromium (every process of the browser: its GPU
# process, the page's renderer and the rest) beside the desktop program's on llvmpipe (its window
# under Xvfb, answered No by a key script), over the same window of the intro, each run from a
# fresh start, taken in turn, at every core and on two (taskset -c 0,1). The browser's GPU is
# software both ways: first Chromium's own (SwiftShader, which it picks where there is no GPU),
# then Mesa's llvmpipe, the desktop program's, under ANGLE's GL back end. Beside them, the
# browser's own floor: a bare 800 x 600 WebGL canvas cleared each animation frame. Each
# figure is min - median - max of the runs (% of one core); the ratios page / desktop (goal <= 3)
# and page / bare canvas are run by run. Also what the page's console said.
#   scripts/with-display bench/web_cpu.sh WEB_BUILD build/zingorbals
#   WEB_CPU_RUNS (3) of each, WEB_CPU_SECONDS measured per run (10)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "$1" && pwd)
program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
site=$web/site
npm_dir=$web/npm
chromium=$(command -v chromium || true)
[ -f "$site/index.wasm" ] || { echo "SKIP: no page in $site (make web)"; exit 77; }
[ -x "$program" ] || { echo "SKIP: no desktop program $program"; exit 77; }
[ -n "$chromium" ] || { echo "SKIP: no chromium"; exit 77; }
[ -d "$npm_dir/node_modules/puppeteer-core" ] || { echo "SKIP: no puppeteer-core (make test-web)"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no DISPLAY (run under scripts/with-display)"; exit 77; }
RUNS=${WEB_CPU_RUNS:-3}
MEASURED=${WEB_CPU_SECONDS:-10}
TICKS=$(getconf CLK_TCK)

set -- "$program" ""
set +eu   # common.inc's helpers test their way through failed commands
. "$here/../tests/e2e/common.inc"
set -u
. "$here/../scripts/serve_dir.inc"
trap 'stop_program; stop_servers; rm -rf "$OUT"' EXIT
serve_dir "$site" "$OUT/server" || fail "the page's server did not start"

# The intro answered No, with the page's seed; no events, so it plays on untouched.
printf 'zingorbals-keys 1\nseed 1\nanswer no\n' >"$OUT/intro.keys"

. "$here/figures.inc"

# page_run page|bare [cpus]: "all A gpu G renderer R browser B other O presents P" of one fresh
# browser on the GPU $gpu showing the page, or the bare canvas.
page_run() {
  local pin=()
  [ -n "${2:-}" ] && pin=(taskset -c "$2")
  NODE_PATH=$npm_dir/node_modules CHROMIUM=$chromium TICKS=$TICKS "${pin[@]}" \
    node "$here/web_cpu.cjs" "http://127.0.0.1:$port/" "$MEASURED" "$OUT/console" "$1" "$gpu" ||
    fail "the browser's run ($1) failed"
}

# desktop_run [cpus]: the program's % of a core over MEASURED seconds, three seconds after its
# window appeared (as the page is measured three seconds after its first frames).
desktop_run() {
  if [ -n "${1:-}" ]; then PROGRAM=taskset; start_program -c "$1" "$program" --replay "$OUT/intro.keys"
  else PROGRAM=$program; start_program --replay "$OUT/intro.keys"; fi
  wait_window 800x600 30 >/dev/null || fail "no 800x600 window (stderr: $(cat "$OUT/stderr"))"
  sleep 3
  local cpu
  cpu=$(cpu_over "$PID" "$MEASURED")
  still_running
  stop_program
  echo "$cpu"
}
# column NAME [FILE]: the value after NAME on each line of the page's runs (or FILE's).
column() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' "${2:-$OUT/page}"; }

: >"$OUT/console"
echo "intro, $MEASURED s a run, $RUNS runs of each: page, desktop program, bare canvas in turn"
for gpu in swiftshader mesa; do
for cpus in "" 0,1; do
  echo "browser's GPU: $gpu; cores: ${cpus:-all}; before the runs:$(uptime | sed 's/.*load/ load/')"
  : >"$OUT/page"; : >"$OUT/ratio"; : >"$OUT/desktop"; : >"$OUT/bare"; : >"$OUT/bare_ratio"
  for _ in $(seq "$RUNS"); do
    p=$(page_run page "$cpus") || exit 1
    d=$(desktop_run "$cpus") || exit 1
    b=$(page_run bare "$cpus") || exit 1
    echo "$p" >>"$OUT/page"
    echo "$d" >>"$OUT/desktop"
    echo "$b" >>"$OUT/bare"
    echo "$p" | awk -v d="$d" '{ print $2 / d }' >>"$OUT/ratio"
    echo "$p $b" | awk '{ print $2 / $14 }' >>"$OUT/bare_ratio"
  done
  echo "  after the runs:$(uptime | sed 's/.*load/ load/')"
  echo "  WebGL renderer: $(sed -n "s/^webgl ($gpu): //p" "$OUT/console" | sort -u | paste -sd ';')"
  printf '  page, all processes    %s %% of a core\n' "$(column all | spread)"
  printf '    GPU process          %s\n' "$(column gpu | spread)"
  printf '    renderer             %s\n' "$(column renderer | spread)"
  printf '    browser              %s\n' "$(column browser | spread)"
  printf '    other                %s\n' "$(column other | spread)"
  printf '  desktop program        %s %% of a core\n' "$(spread <"$OUT/desktop")"
  printf '  page / desktop         %s (goal <= 3)\n' "$(spread <"$OUT/ratio")"
  printf '  page presents a second %s\n' "$(column presents | spread)"
  printf '  bare canvas, all       %s %% of a core (GPU process %s)\n' "$(column all "$OUT/bare" | spread)" \
    "$(column gpu "$OUT/bare" | spread)"
  printf '  page / bare canvas     %s\n' "$(spread <"$OUT/bare_ratio")"
done
done
echo "the page's console (each message once):"
sort -u "$OUT/console" | sed 's/^/  /'
if grep -q "GL emulation" "$OUT/console"; then
  echo "  the page still runs on emscripten's GL emulation"
else
  echo "  (nothing of emscripten's GL emulation)"
fi
