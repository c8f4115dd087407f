// One run of the page's intro in a fresh headless Chromium: the CPU of all the browser's processes
// over a fixed window of the intro, as % of one core, in all and by process type.
//   node web_cpu.cjs URL SECONDS CONSOLE_FILE page|bare swiftshader|mesa
// Prints one line: "all A gpu G renderer R browser B other O presents P" (P a second); the
// console's messages, and the WebGL renderer the browser took, are appended to CONSOLE_FILE.
// The GPU is software either way: Chromium's own (SwiftShader, what it picks on a machine without
// one) or Mesa's llvmpipe, the desktop program's, under ANGLE's GL back end. TICKS (clock ticks a second) comes from the
// environment, CHROMIUM is the browser.
'use strict';
const fs = require('fs');
const puppeteer = require('puppeteer-core');

const [url, seconds, consoleFile, mode, gpu] = process.argv.slice(2);
const bare = mode === 'bare';
const GPU_ARGS = {
  swiftshader: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  mesa: ['--use-gl=angle', '--use-angle=gl', '--ignore-gpu-blocklist'],
};
if (!GPU_ARGS[gpu]) throw new Error(`no such GPU: ${gpu}`);
// The reference: an 800 x 600 WebGL canvas cleared to a new grey each animation frame, nothing
// drawn, so the browser composites a new frame each time as it does for the page.
const BARE_PAGE = `<!doctype html><body style="margin:0;background:#000">
<canvas id="c" width="800" height="600"></canvas><script>
const gl = document.getElementById('c').getContext('webgl', { alpha: false, antialias: false });
window.barePresents = 0;
function frame() {
  const v = (window.barePresents++ % 256) / 255;
  gl.clearColor(v, v, v, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body>`;
const TICKS = Number(process.env.TICKS || 100);
const SETTLE_MS = 3000;   // the page past its start-up (programs compiled, first frames out)

// pid -> { ppid, ticks } of every process now; the comm field may hold spaces and parentheses.
function processes() {
  const all = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      all.set(Number(name), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
    } catch (e) { /* ended meanwhile */ }
  }
  return all;
}

// Ticks by pid of `root` and everything under it.
function treeTicks(root) {
  const all = processes(), out = new Map();
  const children = new Map();
  for (const [pid, p] of all) {
    if (!children.has(p.ppid)) children.set(p.ppid, []);
    children.get(p.ppid).push(pid);
  }
  const todo = [root];
  while (todo.length) {
    const pid = todo.pop();
    if (!all.has(pid)) continue;
    out.set(pid, all.get(pid).ticks);
    todo.push(...(children.get(pid) || []));
  }
  return out;
}

function kind(pid, root) {
  if (pid === root) return 'browser';
  try {
    const type = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'latin1'));
    if (type && type[1] === 'gpu-process') return 'gpu';
    if (type && type[1] === 'renderer') return 'renderer';
  } catch (e) { /* ended */ }
  return 'other';
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM, headless: true,
    args: ['--no-sandbox', ...GPU_ARGS[gpu]],
  });
  const root = browser.process().pid;
  const messages = [];
  const page = await browser.newPage();
  page.on('console', (m) => messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => messages.push(`pageerror: ${e.message}`));
  await page.setViewport({ width: 1000, height: 800 });
  if (bare) {
    await page.setContent(BARE_PAGE);
    await page.waitForFunction(() => window.barePresents > 5, { timeout: 60000 });
  } else {
    await page.goto(url + '?answer=no&seed=1', { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._zing_presents() > 5,
                               { timeout: 60000 });
  }
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));

  const presents = bare ? () => page.evaluate(() => [window.barePresents, undefined])
                        : () => page.evaluate(() => [Module._zing_presents(), Module.zingStage]);
  const [p0] = await presents();
  const before = treeTicks(root), t0 = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, Number(seconds) * 1000));
  const after = treeTicks(root), t1 = process.hrtime.bigint();
  const [p1, stage] = await presents();
  const elapsed = Number(t1 - t0) / 1e9;
  const webgl = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'none';
  });
  messages.push(`webgl (${gpu}): ${webgl}`);

  // A process gone before the end takes its ticks with it; one started meanwhile counts from 0.
  const sums = { all: 0, gpu: 0, renderer: 0, browser: 0, other: 0 };
  for (const [pid, ticks] of after) {
    const used = ticks - (before.get(pid) || 0);
    sums.all += used;
    sums[kind(pid, root)] += used;
  }
  fs.appendFileSync(consoleFile, messages.map((m) => m + '\n').join(''));
  await browser.close();
  if (!bare && stage !== 'intro') throw new Error(`the page left the intro (${stage}) while measured`);
  const pct = (t) => (t * 100 / TICKS / elapsed).toFixed(1);
  console.log(`all ${pct(sums.all)} gpu ${pct(sums.gpu)} renderer ${pct(sums.renderer)} ` +
              `browser ${pct(sums.browser)} other ${pct(sums.other)} presents ${((p1 - p0) / elapsed).toFixed(1)}`);
})().catch((e) => { console.error(e); process.exit(1); });
