// The page in headless Chromium, driven by puppeteer-core (see browser.sh for the setup):
//   node browser.cjs URL CAPTURE_DIR KEY_SCRIPT
// Each case prints "ok" or "FAIL" with what differed; the exit status is 1 if any failed.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [url, captureDir, keyScript] = process.argv.slice(2);
const W = 800, H = 600;
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// 8-bit RGB or RGBA PNGs, not interlaced: what the capture tool and Chromium's screenshots write.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), p = 0;
  for (let y = 0; y < height; y++) {
    const filter = raw[p++], line = Buffer.from(raw.subarray(p, p + stride));
    p += stride;
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 4; k++) out[(y * width + x) * 4 + k] = k < 3 || bpp === 4 ? line[x * bpp + k] : 255;
    prev = line;
  }
  return { width, height, rgba: out };
}

// Colour channels only (the canvas is opaque): pixels off by exactly one level, by more, and the
// largest difference, within rows y0..y1.
function compare(a, b, y0 = 0, y1 = H) {
  let off1 = 0, more = 0, max = 0;
  for (let y = y0; y < y1; y++)
    for (let x = 0; x < W; x++) {
      const i = (y * W + x) * 4;
      let d = 0;
      for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(a.rgba[i + k] - b.rgba[i + k]));
      if (d === 1) off1++; else if (d > 1) more++;
      max = Math.max(max, d);
    }
  return { off1, more, max };
}

async function canvasShot(page) {
  const box = await (await page.$('#canvas')).boundingBox();
  const png = await page.screenshot({ clip: { x: box.x, y: box.y, width: W, height: H }, type: 'png' });
  return decodePng(Buffer.from(png));
}

function captureFrame(dir, n) {
  return decodePng(fs.readFileSync(path.join(captureDir, dir, `frame_${String(n).padStart(6, '0')}.png`)));
}

async function stopAt(page, n) {
  await page.evaluate((n) => Module._zing_run_to(n), n);
  await page.waitForFunction((n) => document.title === `stopped ${n}`, { timeout: 60000 }, n);
}

// Blending may round differently on another GPU by one level. Sprites drawn scaled (the intro's
// scroller letters, from present 200 on) are sampled bilinearly at positions between pixels, where
// two rasterisers may place an edge a fraction of a pixel apart: their edge pixels alone may differ
// by more, well under 0.2% of the frame (a misplaced or missing sprite changes far more).
const kEdgePixels = 960;
async function sameAsCapture(page, dir, n, label, scaled) {
  const shot = await canvasShot(page);
  const r = compare(shot, captureFrame(dir, n));
  const ok = scaled ? r.more <= kEdgePixels : r.max <= 1;
  check(ok, `${label}: present ${n} equals the capture tool's${scaled ? ' (scaled sprites)' : ''} ` +
            `(${r.off1} pixels one level off, ${r.more} more, largest difference ${r.max})`);
  return shot;
}

// 0 until the runtime is up (its exports exist before the wasm behind them).
const presents = (page) => page.evaluate(() => (window.Module && Module.calledRun ? Module._zing_presents() : 0));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function openPage(browser, query, base = url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(base + query);
  return page;
}

async function introFrames(browser) {
  const page = await openPage(browser, '?answer=no&seed=1&stop=1');
  await page.waitForFunction(() => document.title === 'stopped 1', { timeout: 30000 });
  await sameAsCapture(page, 'intro', 1, 'intro', false);
  for (const [n, scaled] of [[2, false], [30, false], [240, true], [600, true]]) {
    await stopAt(page, n);
    await sameAsCapture(page, 'intro', n, 'intro', scaled);
  }
  await page.close();
}

// Over the running picture the pointer is hidden, shows when it moves, and hides again at rest.
async function pointer(browser) {
  const page = await openPage(browser, '?answer=no&seed=1');
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._zing_presents() > 30, { timeout: 60000 });
  const cursor = () => page.evaluate(() => getComputedStyle(document.getElementById('canvas')).cursor);
  const box = await (await page.$('#canvas')).boundingBox();
  const atRest = await cursor();
  await page.mouse.move(box.x + 100, box.y + 100);
  await page.mouse.move(box.x + 140, box.y + 120);
  const moving = await cursor();
  await sleep(4000);   // the page hides it after 1.5 s at rest
  const restedAgain = await cursor();
  check(atRest === 'none' && moving !== 'none' && restedAgain === 'none',
        `pointer over the picture: hidden (${atRest}), shown while it moves (${moving}), hidden at rest (${restedAgain})`);
  await page.close();
}

// The one file (zingorbals.html) opened from disk, as someone it was passed to would: the same
// frames as the served page.
async function oneFile(browser) {
  const file = process.env.ONE_FILE;
  check(!!file && fs.existsSync(file), `one file: ${file} exists (make web)`);
  const page = await openPage(browser, '?answer=no&seed=1&stop=1', 'file://' + file);
  await page.waitForFunction(() => document.title === 'stopped 1', { timeout: 60000 });
  await sameAsCapture(page, 'intro', 1, 'one file from disk', false);
  await stopAt(page, 30);
  await sameAsCapture(page, 'intro', 30, 'one file from disk', false);
  await page.close();
}

// The key script's events, sent through the browser. Keys sent while the page is stopped after
// present S are pumped at the end of present S + 1, so the rules see them in frame S + 2: the
// event stamped F is sent at S = F - 2, as the capture tool feeds it before frame F.
async function keys(browser) {
  const names = { Escape: 'Escape', Return: 'Enter', Space: 'Space', Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp' };
  const events = fs.readFileSync(keyScript, 'utf8').split('\n').filter((l) => /^\d/.test(l)).map((l) => {
    const [frame, kind, key] = l.trim().split(/\s+/);
    return { at: Number(frame) - 2, kind, key: names[key] };
  });
  const checks = [70, 190, 260, 330, 400].map((n) => ({ at: n, check: true }));
  const steps = events.concat(checks).sort((a, b) => a.at - b.at || (a.check ? -1 : 1));
  const page = await openPage(browser, `?answer=no&seed=2&stop=${steps[0].at}`);
  await page.waitForFunction((n) => document.title === `stopped ${n}`, { timeout: 30000 }, steps[0].at);
  const shots = {};
  for (const s of steps) {
    if (Number(await presents(page)) !== s.at) await stopAt(page, s.at);
    // The game's ship and lives are drawn turned and the asteroids scaled: edges as above.
    if (s.check) { shots[s.at] = await sameAsCapture(page, 'keys', s.at, 'keys', true); continue; }
    if (s.kind === 'press') await page.keyboard.press(s.key);
    else if (s.kind === 'down') await page.keyboard.down(s.key);
    else await page.keyboard.up(s.key);
  }
  // The score line (y 20..36): the shots hit, and the page's score is the capture's.
  const moved = compare(shots[190], shots[400], 20, 36);
  check(moved.off1 + moved.more > 0, 'keys: the score changed between the start of play and present 400');
  await page.close();
}

async function question(browser) {
  const cases = [
    { act: '#zing-yes', runs: true, label: 'the Yes button' },
    { act: '#zing-no', runs: true, label: 'the No button' },
    { act: '#zing-cancel', runs: false, label: 'the Cancel button' },
    { act: 'Enter', runs: true, label: 'Return (Yes, the default)' },
    { act: 'Escape', runs: false, label: 'Escape (Cancel)' },
  ];
  for (const c of cases) {
    const page = await openPage(browser, '?seed=1');
    await page.waitForSelector('#zing-question.open', { timeout: 30000 });
    const texts = await page.evaluate(() => [document.getElementById('zing-caption').textContent,
      document.querySelector('#zing-question p').textContent,
      Array.from(document.querySelectorAll('#zing-question button')).map((b) => b.textContent).join('/')]);
    check(texts[0] === 'Quarnelith Intro' && texts[1] === 'Would You Like To Run In Fullscreen Mode?' &&
          texts[2] === 'Yes/No/Cancel', `question: its caption, text and buttons (${texts.join(' | ')})`);
    check(Number(await presents(page)) === 0, `question: nothing runs before ${c.label} answers`);
    if (c.act.startsWith('#')) await page.click(c.act); else await page.keyboard.press(c.act);
    const closed = await page.evaluate(() => !document.getElementById('zing-question').classList.contains('open'));
    if (c.runs) {
      const ran = await page.waitForFunction(() => Module._zing_presents() >= 30, { timeout: 20000 }).then(() => true, () => false);
      check(closed && ran, `question: ${c.label} closes it and the intro runs`);
    } else {
      await sleep(500);
      const msg = await page.$eval('#message', (e) => e.textContent);
      check(closed && Number(await presents(page)) === 0 && /ended/.test(msg),
            `question: ${c.label} closes it and the program ends (${msg})`);
    }
    await page.close();
  }
}

// Hidden as a browser hides a tab in the background: document.hidden and its event.
async function hidden(browser) {
  const page = await openPage(browser, '?answer=no&seed=1');
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._zing_presents() >= 10,
                             { timeout: 30000 });
  const setHidden = (h) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, h);
  await setHidden(true);
  const before = Number(await presents(page));
  await sleep(1000);
  const after = Number(await presents(page));
  check(after === before, `hidden: no present while hidden (${before} before, ${after} a second later)`);
  await setHidden(false);
  const went = await page.waitForFunction((n) => Module._zing_presents() >= n + 20, { timeout: 10000 }, after)
    .then(() => true, () => false);
  check(went, 'hidden: shown again, it goes on');
  await page.close();
}

async function refused(browser) {
  const cases = [['?stop=0', 'stop'], ['?answer=maybe', 'answer'], ['?answer=no&seed=abc', 'seed'],
                 ['?answer=no&speed=2', 'speed'], ['?seed=1&seed=2', 'seed']];
  for (const [query, name] of cases) {
    const page = await openPage(browser, query);
    const said = await page.waitForFunction(() => document.title === 'refused', { timeout: 20000 }).then(() => true, () => false);
    const msg = await page.$eval('#message', (e) => e.textContent);
    const open = await page.evaluate(() => document.getElementById('zing-question').classList.contains('open'));
    check(said && msg.includes(name) && !open && Number(await presents(page)) === 0,
          `refused: ${query} is refused on the page (${msg})`);
    await page.close();
  }
}

// Waits for the program in the page to end by itself and answers the state its game ended in.
async function endedState(page, seconds) {
  await page.waitForFunction(() => window.Module && Module.zingStateLine !== undefined &&
                             Module.zingFinalRecording !== undefined, { timeout: seconds * 1000 });
  return page.evaluate(() => Module.zingStateLine);
}

// A recording made by the desktop program (browser.sh plays it), played back in the page: named in
// the URL, and chosen in the question box.
async function replayDesktop(browser) {
  const want = process.env.DESKTOP_STATE;
  let page = await openPage(browser, '?replay=desktop.keys');
  let got = await endedState(page, 120).catch((e) => `none (${e.message})`);
  const asked = await page.evaluate(() => document.getElementById('zing-question').classList.contains('open'));
  check(got === want && !asked, `recording: the desktop's replays in the page by replay= (${got})`);
  await page.close();

  page = await openPage(browser, '');
  await page.waitForSelector('#zing-question.open', { timeout: 30000 });
  await (await page.$('#zing-replay-file')).uploadFile(process.env.DESKTOP_KEYS);
  got = await endedState(page, 120).catch((e) => `none (${e.message})`);
  check(got === want, `recording: the desktop's replays in the page when chosen (${got})`);
  await page.close();

  page = await openPage(browser, '?replay=missing.keys');
  const refused = await page.waitForFunction(() => document.title === 'refused', { timeout: 20000 }).then(() => true, () => false);
  const msg = await page.$eval('#message', (e) => e.textContent);
  check(refused && /missing\.keys/.test(msg), `recording: a recording not beside the page is refused (${msg})`);
  await page.close();
}

// A game played in the page, its recording taken from the page's download; browser.sh replays it
// in the desktop program and the capture tool.
async function recordInPage(browser) {
  const page = await openPage(browser, '?answer=no');
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._zing_presents() >= 30, { timeout: 30000 });
  const k = page.keyboard;
  await k.press('Escape');   // the intro ends
  await sleep(1000);
  await k.press('Enter');    // a game starts
  await sleep(2500);
  for (let round = 0; round < 3; round++) {
    await k.down('ArrowRight');
    for (let i = 0; i < 3; i++) { await k.press('Space'); await sleep(100); }
    await k.up('ArrowRight');
    await k.down('ArrowUp'); await sleep(300); await k.up('ArrowUp');
    for (let i = 0; i < 3; i++) { await k.press('Space'); await sleep(100); }
  }
  await k.press('Escape');   // the game ends
  const state = await endedState(page, 20).catch(() => '');
  const [text, name, shown] = await page.evaluate(() => [recordingText(),
    document.getElementById('zing-download').getAttribute('download'),
    getComputedStyle(document.getElementById('zing-download')).display !== 'none']);
  check(/^zingorbals-keys 1\n/.test(text) && /^answer no$/m.test(text) && /^seed \d+$/m.test(text) &&
        /^\d+ (down|press) Space$/m.test(text) && name === 'zingorbals.keys' && shown && state !== '',
        `recording: the page offers its game's recording as a download (${text.split('\n').length} lines; ${state})`);
  fs.writeFileSync(path.join(process.env.PAGE_OUT, 'page.keys'), text);
  fs.writeFileSync(path.join(process.env.PAGE_OUT, 'page.state'), state);
  await page.close();
}

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--force-color-profile=srgb',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
           '--disable-backgrounding-occluded-windows'],
  });
  try {
    for (const t of [refused, question, hidden, introFrames, oneFile, pointer, keys, replayDesktop, recordInPage]) {
      try { await t(browser); } catch (e) { check(false, `${t.name}: ${e.message}`); }
    }
  } finally {
    await browser.close();
  }
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
})();
