// The page in headless Chromium, driven by puppeteer-core (see browser.sh for the setup):
//   node browser.cjs URL CAPTURE_DIR KEY_SCRIPT
// Each case prints "ok" or "FAIL" with what differed; the exit status is 1 if any failed.
// ZING_BROWSER_ONLY=name,name runs only those cases (while working on them).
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

// Blending may round differently on another GPU by one level; nothing else may differ, turned and
// scaled sprites included (the program samples them itself).
async function sameAsCapture(page, dir, n, label) {
  const shot = await canvasShot(page);
  const r = compare(shot, captureFrame(dir, n));
  check(r.max <= 1, `${label}: present ${n} equals the capture tool's ` +
                    `(${r.off1} pixels one level off, ${r.more} more, largest difference ${r.max})`);
  return shot;
}

// 0 until the runtime is up (its exports exist before the wasm behind them).
const presents = (page) => page.evaluate(() => (window.Module && Module.calledRun ? Module._zing_presents() : 0));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// What the pages said about their GL: the display draws WebGL directly (no emulation of an older
// GL in JavaScript) and makes no call WebGL refuses.
const glComplaints = [];
function watchConsole(page) {
  page.on('console', (m) => {
    const text = m.text();
    if (/GL emulation|GL_INVALID|INVALID_OPERATION|INVALID_ENUM|INVALID_VALUE/.test(text)) glComplaints.push(text);
  });
}

async function openPage(browser, query, base = url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  watchConsole(page);
  await page.goto(base + query);
  return page;
}

// A page on an emulated screen: a desktop's (the screen the size of the viewport, as full screen
// has it), or with touch a phone's.
async function openOn(browser, query, { width, height, touch = false }) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  watchConsole(page);
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: touch, hasTouch: touch });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: touch,
                                                         screenWidth: width, screenHeight: height });
  await page.goto(url + query);
  return { page, cdp };
}

// The largest 4:3 box centred in a W x H screen.
function fitted(width, height) {
  const s = Math.min(width / W, height / H);
  const w = Math.round(W * s), h = Math.round(H * s);
  return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), w, h };
}

// The screenshot of a full screen against the capture's frame: black bars outside the centred 4:3
// box, and inside it the picture scaled sharply. Wherever a screen pixel's centre lies well inside a
// frame pixel (a quarter of a pixel from its centre at most, both ways) it must be that pixel exactly:
// nearest and sharp-bilinear scaling keep that, a blurring filter or a picture out of place do not.
// Rows from `rows` down are left out (the touch controls lie over them).
function fullScreenPicture(shot, frame, rows = shot.height) {
  const box = fitted(shot.width, shot.height);
  let lit = 0, inner = 0, wrong = 0;
  for (let y = 0; y < rows; y++)
    for (let x = 0; x < shot.width; x++) {
      const i = (y * shot.width + x) * 4;
      const outside = x < box.x - 1 || x > box.x + box.w || y < box.y - 1 || y > box.y + box.h;
      if (outside) {
        if (shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2] > 0) lit++;
        continue;
      }
      const fx = (x - box.x + 0.5) * W / box.w, fy = (y - box.y + 0.5) * H / box.h;
      const tx = Math.floor(fx), ty = Math.floor(fy);
      if (tx < 0 || ty < 0 || tx >= W || ty >= H || Math.abs(fx - tx - 0.5) > 0.25 || Math.abs(fy - ty - 0.5) > 0.25) continue;
      inner++;
      const j = (ty * W + tx) * 4;
      let d = 0;
      for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(shot.rgba[i + k] - frame.rgba[j + k]));
      if (d > 1) wrong++;
    }
  return { box, lit, inner, wrong };
}

// Full screen, three ways: the question's Yes, the page's button, Alt+Enter. Chromium's headless
// screen is emulated at the size of the viewport, so the canvas the program sizes to the screen
// fills it; the picture in it must be the capture's, centred between black bars and sharp.
async function fullScreen(browser) {
  const cases = [
    { how: 'Yes', width: 1280, height: 720, holder: 'canvas' },      // 1.2 times: sharp-bilinear
    { how: 'button', width: 1920, height: 1200, holder: 'canvas' },  // twice: whole pixels
    { how: 'Alt+Enter', width: 1600, height: 900, holder: 'canvas' },
    // A touch screen: the whole page, so that the controls stay on show (in the bars here).
    { how: 'Yes', width: 1280, height: 800, touch: true, holder: 'page' },
  ];
  for (const c of cases) {
    const { page } = await openOn(browser, c.how === 'Yes' ? '?seed=1&stop=30' : '?answer=no&seed=1&stop=10', c);
    if (c.how === 'Yes') {
      await page.waitForSelector('#zing-question.open', { timeout: 30000 });
      await page.click('#zing-yes');
      await page.waitForFunction(() => document.title === 'stopped 30', { timeout: 30000 });
    } else {
      await page.waitForFunction(() => document.title === 'stopped 10', { timeout: 30000 });
      if (c.how === 'button') {
        await page.click('#zing-fullscreen');
        await stopAt(page, 30);
      } else {
        // The program sees the keys in its next frame; the browser grants the request on a key's
        // release after that.
        await page.keyboard.down('Alt');
        await page.keyboard.down('Enter');
        await stopAt(page, 12);
        await page.keyboard.up('Enter');
        await page.keyboard.up('Alt');
        await stopAt(page, 30);
      }
    }
    const where = await page.evaluate(() => {
      const e = document.fullscreenElement;
      return e === document.documentElement ? 'page' : e && e.id;
    });
    const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
    const rows = c.touch ? Math.floor((await rect(page, '#zing-pad button')).y) : c.height;
    const r = fullScreenPicture(shot, captureFrame('intro', 30), rows);
    const pad = (await rect(page, '#zing-pad')).shown;
    check(where === c.holder && pad === !!c.touch && shot.width === c.width && r.lit === 0 && r.inner > r.box.w * rows / 10 && r.wrong === 0,
          `full screen by ${c.how} at ${c.width}x${c.height}${c.touch ? ' by touch' : ''}: the ${c.holder} full screen ` +
          `(${where}), touch controls ${pad ? '' : 'not '}shown, black bars ` +
          `(${r.lit} lit pixels outside ${r.box.w}x${r.box.h} at ${r.box.x},${r.box.y}), the capture's present 30 ` +
          `sharp inside (${r.wrong} of ${r.inner} pixels off)`);
    await page.close();
  }
}

const rect = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height, shown: getComputedStyle(e).display !== 'none' && r.width > 0 };
});
const inside = (r, c) => r.x >= 0 && r.y >= 0 && r.x + r.w <= c.width + 0.5 && r.y + r.h <= c.height + 0.5;

// The picture on screens of every shape: whole and 4:3 inside the viewport, as large as fits up to
// 800 x 600; the touch controls on touch screens only, inside the viewport too.
async function layout(browser) {
  const cases = [
    { label: 'a desktop', width: 1000, height: 800, touch: false, size: [800, 600] },
    { label: 'a small desktop window', width: 640, height: 700, touch: false, size: [640, 480] },
    { label: 'a low desktop window', width: 1000, height: 450, touch: false, size: [600, 450] },
    { label: 'a phone upright', width: 390, height: 844, touch: true, size: [390, 292.5] },
    { label: 'a phone on its side', width: 844, height: 390, touch: true, size: [520, 390] },
  ];
  for (const c of cases) {
    const { page } = await openOn(browser, '?answer=no&seed=1', c);
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._zing_presents() > 5, { timeout: 30000 });
    const canvas = await rect(page, '#canvas');
    const pad = await rect(page, '#zing-pad');
    const buttons = await page.$$eval('#zing-pad button', (bs) => bs.map((b) => {
      const r = b.getBoundingClientRect();
      return { x: r.x, y: r.y, w: r.width, h: r.height, label: b.getAttribute('aria-label') };
    }));
    const sized = Math.abs(canvas.w - c.size[0]) < 1 && Math.abs(canvas.h - c.size[1]) < 1;
    check(inside(canvas, c) && sized && Math.abs(canvas.w * 3 - canvas.h * 4) < 2,
          `layout on ${c.label} (${c.width}x${c.height}): the picture whole, 4:3 and as large as fits ` +
          `(${canvas.w}x${canvas.h} at ${canvas.x},${canvas.y})`);
    const padOk = c.touch ? pad.shown && buttons.length === 4 && buttons.every((b) => inside(b, c) && b.w >= 60)
                          : !pad.shown;
    check(padOk, `layout on ${c.label}: touch controls ${c.touch ? 'shown, large and inside the viewport' : 'not shown'} ` +
                 `(${pad.shown ? buttons.map((b) => `${b.label} ${b.w}px at ${Math.round(b.x)},${Math.round(b.y)}`).join(', ') : 'none'})`);
    await page.close();
  }
}

// A game on a phone by touch alone: the question answered by a tap, a tap on the picture ends the
// intro and another starts a game, then the controls turn, thrust and fire. The recording holds
// them as the keyboard's keys; browser.sh replays it in the desktop program and the capture tool.
async function touchGame(browser) {
  const cases = [
    { name: 'touch-upright', width: 390, height: 844, seed: 5 },
    { name: 'touch-sideways', width: 844, height: 390, seed: 6 },
  ];
  for (const c of cases) {
    const { page, cdp } = await openOn(browser, `?seed=${c.seed}`, { ...c, touch: true });
    const centre = async (selector) => {
      const r = await rect(page, selector);
      return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
    };
    const touch = async (selector, ms) => {
      const p = await centre(selector);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
      await sleep(ms);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const state = () => page.evaluate(() => UTF8ToString(Module._zing_state()));
    const field = (line, name) => Number((line.match(new RegExp(`\\b${name} (\\d+)`)) || [])[1]);
    await page.waitForSelector('#zing-question.open', { timeout: 30000 });
    await page.touchscreen.tap(...Object.values(await centre('#zing-no')));
    const ran = await page.waitForFunction(() => Module.calledRun && Module._zing_presents() >= 30, { timeout: 20000 })
      .then(() => true, () => false);
    check(ran, `${c.name}: a tap on No answers the question and the intro runs`);
    await touch('#canvas', 60);
    const ended = await page.waitForFunction(() => Module.zingStage === 'game', { timeout: 10000 }).then(() => true, () => false);
    check(ended, `${c.name}: a tap on the picture ends the intro`);
    await sleep(500);
    await touch('#canvas', 60);
    const started = await page.waitForFunction(() => / lives 3 .* players 1 /.test(UTF8ToString(Module._zing_state())),
                                               { timeout: 10000 }).then(() => true, () => false);
    check(started, `${c.name}: another tap starts a game (${await state()})`);
    await sleep(1600);   // the new ship's shield goes down; it fires before a rock can come near
    const before = field(await state(), 'bullets');
    for (let i = 0; i < 3; i++) { await touch('#zing-pad [data-key=" "]', 40); await sleep(120); }
    const fired = await state();
    check(field(fired, 'bullets') > before, `${c.name}: the fire control shoots (${before} bullets before, then ${fired})`);
    // ZING_PAGE_SHOTS=DIR keeps a picture of the game on the phone (the README's).
    if (process.env.ZING_PAGE_SHOTS) await page.screenshot({ path: path.join(process.env.ZING_PAGE_SHOTS, `${c.name}.png`) });
    await touch('#zing-pad [data-key="ArrowRight"]', 400);
    await touch('#zing-pad [data-key="ArrowLeft"]', 200);
    await touch('#zing-pad [data-key="ArrowUp"]', 300);
    await page.keyboard.press('Escape');   // the game ends: its recording and state for browser.sh
    const end = await endedState(page, 20).catch(() => '');
    const text = await page.evaluate(() => recordingText());
    // The first frame each event is recorded at (Infinity: never).
    const at = (event) => Math.min(...text.split('\n').filter((l) => l.endsWith(` ${event}`)).map((l) => Number(l.split(' ')[0])));
    const start = Math.min(at('down Return'), at('press Return'));
    const played = [['Space', Math.min(at('down Space'), at('press Space'))]].concat(
      ['Right', 'Left', 'Up'].flatMap((k) => [[`down ${k}`, at(`down ${k}`)], [`up ${k}`, at(`up ${k}`)]]));
    check(at('click') < start && start < Infinity && played.every(([, f]) => f > start && f < Infinity) &&
          / lives [1-3] /.test(end),
          `${c.name}: the recording holds the taps as a click and then Return, and the controls' keys after ` +
          `them in the game (Return ${start}, ${played.map(([e, f]) => `${e} ${f}`).join(', ')}; ${end})`);
    fs.writeFileSync(path.join(process.env.PAGE_OUT, `${c.name}.keys`), text);
    fs.writeFileSync(path.join(process.env.PAGE_OUT, `${c.name}.state`), end);
    await page.close();
  }
}

async function introFrames(browser) {
  const page = await openPage(browser, '?answer=no&seed=1&stop=1');
  await page.waitForFunction(() => document.title === 'stopped 1', { timeout: 30000 });
  await sameAsCapture(page, 'intro', 1, 'intro');
  for (const n of [2, 30, 240, 600, 3000, 6401]) {
    await stopAt(page, n);
    await sameAsCapture(page, 'intro', n, 'intro');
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
  const icons = await page.evaluate(async () => Promise.all(Array.from(document.querySelectorAll('link[rel=icon]'), async (l) => {
    const img = new Image();
    img.src = l.href;
    await img.decode().catch(() => {});
    return `${l.href.slice(0, 22)} ${img.naturalWidth}x${img.naturalHeight}`;
  })));
  check(icons.length === 2 && icons.every((i) => /^data:image\/png;base64, (32x32|256x256)$/.test(i)),
        `one file from disk: its icons inside it (${icons.join(', ')})`);
  await sameAsCapture(page, 'intro', 1, 'one file from disk');
  await stopAt(page, 30);
  await sameAsCapture(page, 'intro', 30, 'one file from disk');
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
    if (s.check) { shots[s.at] = await sameAsCapture(page, 'keys', s.at, 'keys'); continue; }
    if (s.kind === 'press') await page.keyboard.press(s.key);
    else if (s.kind === 'down') await page.keyboard.down(s.key);
    else await page.keyboard.up(s.key);
  }
  // The score line (y 20..36): the shots hit, and the page's score is the capture's.
  const moved = compare(shots[190], shots[400], 20, 36);
  check(moved.off1 + moved.more > 0, 'keys: the score changed between the start of play and present 400');
  await page.close();
}

// Presses keys one after another: 'Tab', 'Shift+Tab', ' ' (Space), 'ArrowRight' ...
async function pressKeys(page, keys) {
  for (const k of keys) {
    const [mod, key] = k.includes('+') ? k.split('+') : [null, k];
    if (mod) await page.keyboard.down(mod);
    await page.keyboard.press(key);
    if (mod) await page.keyboard.up(mod);
  }
}

// The element with the focus, and whether it shows it (an outline drawn around it).
const focusShown = (page) => page.evaluate(() => {
  const e = document.activeElement, style = getComputedStyle(e);
  return { id: e.id || e.tagName, outlined: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
});

// The question, answered by mouse and by keyboard alone as a native dialog is: the focus starts on
// Yes and goes round by Tab, Shift+Tab (through the file choice) and the arrows (the buttons only),
// shown wherever it is; Enter and Space press the button that has it; Escape is Cancel. What the
// answer did: Yes the full screen, No the window, both recorded, Cancel the end with nothing to
// download.
async function question(browser) {
  const cases = [
    { act: '#zing-yes', answer: 'yes', label: 'the Yes button' },
    { act: '#zing-no', answer: 'no', label: 'the No button' },
    { act: '#zing-cancel', answer: 'cancel', label: 'the Cancel button' },
    { keys: ['Enter'], focus: ['zing-yes'], answer: 'yes', label: 'Return (Yes, the default)' },
    { keys: ['Escape'], focus: ['zing-yes'], answer: 'cancel', label: 'Escape (Cancel)' },
    { keys: ['Tab', 'Enter'], focus: ['zing-yes', 'zing-no'], answer: 'no', label: 'Tab then Return' },
    { keys: ['ArrowRight', ' '], focus: ['zing-yes', 'zing-no'], answer: 'no', label: 'Right then Space' },
    { keys: ['ArrowDown', 'ArrowDown', 'ArrowUp', 'Enter'], focus: ['zing-yes', 'zing-no', 'zing-cancel', 'zing-no'],
      answer: 'no', label: 'Down, Down, Up then Return' },
    { keys: ['ArrowLeft', ' '], focus: ['zing-yes', 'zing-cancel'], answer: 'cancel', label: 'Left (round to Cancel) then Space' },
    { keys: ['Shift+Tab', 'Shift+Tab', 'Enter'], focus: ['zing-yes', 'zing-replay-file', 'zing-cancel'], answer: 'cancel',
      label: 'Shift+Tab twice (the file choice, then Cancel) then Return' },
    { keys: ['Tab', 'Tab', 'Tab', 'Tab', ' '], focus: ['zing-yes', 'zing-no', 'zing-cancel', 'zing-replay-file', 'zing-yes'],
      answer: 'yes', label: 'Tab round the dialog back to Yes then Space' },
    { keys: ['Tab', 'Escape'], focus: ['zing-yes', 'zing-no'], answer: 'cancel', label: 'Tab then Escape' },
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
    if (c.act) {
      await page.click(c.act);
    } else {
      // Each key but the last moves the focus, which must show where it went.
      const went = [await focusShown(page)];
      for (const k of c.keys.slice(0, -1)) {
        await pressKeys(page, [k]);
        went.push(await focusShown(page));
      }
      check(went.map((f) => f.id).join(',') === c.focus.join(',') && went.every((f) => f.outlined),
            `question: ${c.label}: the focus goes ${went.map((f) => `${f.id}${f.outlined ? '' : ' (not shown)'}`).join(' > ')}`);
      await pressKeys(page, c.keys.slice(-1));
    }
    const closed = await page.evaluate(() => !document.getElementById('zing-question').classList.contains('open'));
    if (c.answer !== 'cancel') {
      const ran = await page.waitForFunction(() => Module._zing_presents() >= 30, { timeout: 20000 }).then(() => true, () => false);
      const [full, recorded] = await page.evaluate(() => [document.fullscreenElement ? document.fullscreenElement.id : 'none',
        (recordingText().match(/^answer (\w+)$/m) || [])[1]]);
      const want = c.answer === 'yes' ? 'canvas' : 'none';
      check(closed && ran && full === want && recorded === c.answer,
            `question: ${c.label} closes it and the intro runs, ${c.answer === 'yes' ? 'full screen' : 'in the window'} ` +
            `(full screen: ${full}; recorded: answer ${recorded})`);
    } else {
      await sleep(500);
      const [msg, offered] = await page.evaluate(() => [document.getElementById('message').textContent,
        getComputedStyle(document.getElementById('zing-download')).display !== 'none']);
      check(closed && Number(await presents(page)) === 0 && /ended/.test(msg) && !offered,
            `question: ${c.label} closes it and the program ends, with no recording to download (${msg}; ` +
            `download ${offered ? 'offered' : 'not offered'})`);
    }
    await page.close();
  }
}

// "Play again" once the program has ended, by Escape in the game (pressed by keyboard: the focus is
// on it) and by Cancel (clicked): the production starts over, the question asked again and the
// intro the same frame for frame as a first visit's, with a new recording.
async function playAgain(browser) {
  const cases = [{ end: 'Escape', press: 'Enter' }, { end: 'Cancel', press: 'click' }];
  for (const c of cases) {
    const page = await openPage(browser, '?seed=1');
    await page.waitForSelector('#zing-question.open', { timeout: 30000 });
    const shownBefore = await rect(page, '#zing-again');
    if (c.end === 'Escape') {
      await page.click('#zing-no');
      await page.waitForFunction(() => Module._zing_presents() >= 30, { timeout: 20000 });
      await page.keyboard.press('Escape');   // the intro ends
      await page.waitForFunction(() => Module.zingStage === 'game', { timeout: 10000 });
      await sleep(300);
      await page.keyboard.press('Escape');   // the program ends
    } else {
      await page.click('#zing-cancel');
    }
    const ended = await page.waitForFunction(() => getComputedStyle(document.getElementById('zing-again')).display !== 'none',
                                             { timeout: 10000 }).then(() => true, () => false);
    const offered = await page.evaluate(() => getComputedStyle(document.getElementById('zing-download')).display !== 'none');
    check(!shownBefore.shown && ended && offered === (c.end === 'Escape'),
          `play again after ${c.end}: offered once the program has ended, not before; the recording ` +
          `${offered ? '' : 'not '}offered`);
    const reloaded = page.waitForNavigation({ timeout: 30000 });
    if (c.press === 'click') await page.click('#zing-again'); else await page.keyboard.press(c.press);
    await reloaded;
    const asked = await page.waitForSelector('#zing-question.open', { timeout: 30000 }).then(() => true, () => false);
    const [query, count, again, download] = await page.evaluate(() => [location.search, Module.calledRun ? Module._zing_presents() : 0,
      getComputedStyle(document.getElementById('zing-again')).display, getComputedStyle(document.getElementById('zing-download')).display]);
    check(asked && query === '?seed=1' && count === 0 && again === 'none' && download === 'none',
          `play again after ${c.end} (${c.press}): the page starts over at the question (${query}, ${count} presents)`);
    await page.evaluate(() => Module._zing_run_to(1));
    await page.click('#zing-no');
    await page.waitForFunction(() => document.title === 'stopped 1', { timeout: 30000 });
    await sameAsCapture(page, 'intro', 1, `play again after ${c.end}`);
    await stopAt(page, 30);
    await sameAsCapture(page, 'intro', 30, `play again after ${c.end}`);
    const text = await page.evaluate(() => recordingText());
    check(/^answer no$/m.test(text) && !/Escape/.test(text), `play again after ${c.end}: a new recording (${text.split('\n').slice(0, 3).join(' | ')})`);
    await page.close();
  }
}

// What plays the game, beside the picture: the keys on a keyboard device, the touch controls on a
// touch screen, the one list or the other.
async function controls(browser) {
  const keys = ['Enter', '\u2190', '\u2192', '\u2191', 'Space', 'Esc', 'P', 'Pause', 'M', 'F11'];
  const cases = [
    { label: 'a desktop', width: 1000, height: 800, touch: false },
    { label: 'a phone upright', width: 390, height: 844, touch: true },
  ];
  for (const c of cases) {
    const { page } = await openOn(browser, '?answer=no&seed=1', c);
    await page.waitForFunction(() => window.Module && Module.calledRun && Module._zing_presents() > 5, { timeout: 30000 });
    const list = await rect(page, '#zing-key-controls');
    const touch = await rect(page, '#zing-touch-controls');
    const named = await page.$$eval('#zing-key-controls kbd', (ks) => ks.map((k) => k.textContent));
    const said = await page.$eval('#zing-touch-controls', (e) => e.textContent.replace(/\s+/g, ' ').trim());
    const shown = c.touch ? touch : list, other = c.touch ? list : touch;
    const content = c.touch ? /tap the picture/i.test(said) && /turn/.test(said) && /fire/.test(said)
                            : keys.every((k) => named.includes(k));
    check(shown.shown && inside(shown, c) && !other.shown && content,
          `controls on ${c.label}: the ${c.touch ? 'touch controls' : 'keys'} shown under the picture ` +
          `(${Math.round(shown.w)}x${Math.round(shown.h)} at ${Math.round(shown.x)},${Math.round(shown.y)}: ` +
          `${c.touch ? said : named.join(' ')}), the ${c.touch ? 'keys' : 'touch controls'} not`);
    await page.close();
  }
  // ZING_PAGE_SHOTS=DIR keeps a picture of the page in the intro, the keys under it (the README's).
  if (process.env.ZING_PAGE_SHOTS) {
    const { page } = await openOn(browser, '?answer=no&seed=1&stop=2100&sound=keep', cases[0]);
    await page.waitForFunction(() => document.title === 'stopped 2100', { timeout: 120000 });
    const box = await rect(page, 'main');
    await page.screenshot({ path: path.join(process.env.ZING_PAGE_SHOTS, 'page.png'),
                            clip: { x: box.x + 60, y: 0, width: box.w - 120, height: box.y + box.h } });
    await page.close();
  }
}

// The published folder (site/) served alone: the page plays the capture's frames, the tab is titled
// for the production with our icon, no request goes unanswered (no /favicon.ico missing either),
// and the console says nothing a player would take for a fault: after a game, after Cancel.
// The GL emulation's own notice and Chromium's word on SDL's ScriptProcessorNode are expected.
async function published(browser) {
  const site = process.env.SITE_URL;
  const expected = [/^WARNING: using emscripten GL emulation/, /^WARNING: using emscripten GL immediate mode emulation/,
                    /^The ScriptProcessorNode is deprecated/];
  for (const run of ['a game', 'Cancel']) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
    const said = [], missing = [], requested = [];
    page.on('console', (m) => { if (m.type() !== 'log' && !expected.some((e) => e.test(m.text()))) said.push(`${m.type()}: ${m.text()}`); });
    page.on('pageerror', (e) => said.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => missing.push(`${r.url()} (${r.failure().errorText})`));
    page.on('response', (r) => { requested.push(new URL(r.url()).pathname); if (r.status() >= 400) missing.push(`${r.url()} (${r.status()})`); });
    await page.goto(site + '?seed=1');
    await page.waitForSelector('#zing-question.open', { timeout: 30000 });
    const titles = [await page.title()];   // at the question, while it runs, at the end
    if (run === 'a game') {
      await page.click('#zing-no');
      await page.waitForFunction(() => Module._zing_presents() >= 30, { timeout: 20000 });
      titles.push(await page.title());
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => Module.zingStage === 'game', { timeout: 10000 });
      await sleep(300);
      await page.keyboard.press('Escape');
    } else {
      await page.click('#zing-cancel');
    }
    await page.waitForFunction(() => getComputedStyle(document.getElementById('zing-again')).display !== 'none', { timeout: 10000 });
    await sleep(300);
    titles.push(await page.title());
    const icons = await page.evaluate(async () => Promise.all(
      Array.from(document.querySelectorAll('link[rel=icon]'), async (l) => {
        const r = await fetch(l.href);
        const img = new Image();
        img.src = URL.createObjectURL(await r.blob());
        await img.decode().catch(() => {});
        return `${new URL(l.href).pathname} ${r.status} ${img.naturalWidth}x${img.naturalHeight}`;
      })));
    const iconsOk = icons.length === 2 && icons.every((i) => / 200 (32x32|256x256)$/.test(i));
    check(titles.every((t) => t === 'ZiNgOrbals') && iconsOk && missing.length === 0 && said.length === 0,
          `published folder, ${run}: titled ${titles.join(' / ')}, icons ${icons.join(', ')}; ${missing.length} requests unanswered` +
          `${missing.length ? ` (${missing.join(', ')})` : ''}; console: ${said.length ? said.join(' / ') : 'nothing amiss'}` +
          ` (requested ${Array.from(new Set(requested)).join(' ')})`);
    await page.close();
  }
  const page = await openPage(browser, '?answer=no&seed=1&stop=30', site);
  await page.waitForFunction(() => document.title === 'stopped 30', { timeout: 30000 });
  await sameAsCapture(page, 'intro', 30, 'published folder');
  // The AppStream metadata's screenshots are published with the page.
  const shots = await page.evaluate(async () => Promise.all(['intro', 'play', 'title'].map(async (name) => {
    const r = await fetch(`screenshots/${name}.png`);
    const img = new Image();
    img.src = URL.createObjectURL(await r.blob());
    await img.decode().catch(() => {});
    return `${name} ${r.status} ${img.naturalWidth}x${img.naturalHeight}`;
  })));
  check(shots.every((s) => / 200 800x600$/.test(s)), `published folder: the screenshots (${shots.join(', ')})`);
  await page.close();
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
                 ['?utm_source=mail&answer=maybe', 'answer'], ['?seed=1&seed=2', 'seed']];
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

// Links as social sites and mail tools pass them on, with parameters of their own: the page plays
// them as it plays the link without (its own parameters beside them still count).
async function otherSitesParameters(browser) {
  const cases = ['?fbclid=IwAR0Zx3_ab-Q&answer=no&seed=1&stop=30',
                 '?answer=no&utm_source=newsletter&utm_medium=email&utm_campaign=launch&seed=1&stop=30',
                 '?speed=2&answer=no&seed=1&stop=30&gclid=x&gclid=y'];
  for (const query of cases) {
    const page = await openPage(browser, query);
    const played = await page.waitForFunction(() => document.title === 'stopped 30' || document.title === 'refused',
                                              { timeout: 30000 }).then(() => page.title(), () => 'neither');
    check(played === 'stopped 30', `${query}: plays (${played}; ${await page.$eval('#message', (e) => e.textContent)})`);
    if (played === 'stopped 30') await sameAsCapture(page, 'intro', 30, query);
    await page.close();
  }
  // A link without the page's own parameters: the question, as on any visit.
  const page = await openPage(browser, '?fbclid=IwAR0Zx3&utm_source=facebook');
  const asked = await page.waitForSelector('#zing-question.open', { timeout: 30000 }).then(() => true, () => false);
  check(asked, 'a shared link with fbclid and utm_source asks the question');
  await page.close();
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

// Recordings of every size the desktop takes, and those it refuses, named by replay= and chosen in
// the question box (browser.sh writes them beside the page): a million events play; 50 MB, UTF-16
// and a NUL byte are refused with the desktop's words on the page, never a crash.
async function largeRecordings(browser) {
  const dir = process.env.RECORDINGS;
  const cases = [['big.keys', null], ['huge.keys', 'is too large for a key script'],
                 ['utf16.keys', 'line 1: not a key script (binary data)'],
                 ['nul.keys', 'line 3: not a key script (binary data)']];
  for (const [name, refusal] of cases) {
    for (const how of ['replay=', 'chosen']) {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(url + (how === 'chosen' ? '' : `?replay=${name}`));
      if (how === 'chosen') {
        await page.waitForSelector('#zing-question.open', { timeout: 30000 });
        await (await page.$('#zing-replay-file')).uploadFile(path.join(dir, name));
      }
      const said = () => document.getElementById('message').textContent;
      let ok;
      if (refusal) {
        ok = await page.waitForFunction((r) => document.getElementById('message').textContent.includes(r),
                                        { timeout: 60000 }, refusal).then(() => true, () => false);
        // Nothing runs; chosen, the question waits for another answer.
        const open = await page.evaluate(() => document.getElementById('zing-question').classList.contains('open'));
        ok = ok && Number(await presents(page)) === 0 && open === (how === 'chosen');
      } else {
        ok = await page.waitForFunction(() => window.Module && Module.calledRun && Module._zing_presents() > 120,
                                        { timeout: 60000 }).then(() => true, () => false);
        ok = ok && (await page.evaluate(said)).startsWith(`Replaying ${name}`);
      }
      const msg = await page.evaluate(said);
      check(ok && errors.length === 0,
            `recording: ${name} (${fs.statSync(path.join(dir, name)).size} bytes) by ${how}: ${msg}` +
            (errors.length ? ` (page error: ${errors[0]})` : ''));
      await page.close();
    }
  }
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
  fs.writeFileSync(path.join(process.env.PAGE_OUT, 'keyboard.keys'), text);
  fs.writeFileSync(path.join(process.env.PAGE_OUT, 'keyboard.state'), state);
  await page.close();
}

// The samples of a WAV file's data chunk (16-bit, any layout of chunks before it).
function wavSamples(file) {
  const buf = fs.readFileSync(file);
  for (let at = 12; at + 8 <= buf.length;) {
    const id = buf.toString('ascii', at, at + 4), size = buf.readUInt32LE(at + 4);
    if (id === 'data') return new Int16Array(buf.buffer.slice(buf.byteOffset + at + 8, buf.byteOffset + at + 8 + size));
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file} has no data chunk`);
}

// The page's sound: the attract game replayed with its sound kept instead of played, against the
// capture tool's WAV of the same game. The intro's music (the module, rendered by our own code)
// must be equal sample for sample. In the game a few samples may be one level apart: the effects
// are Ogg Vorbis, whose decoder is built with -ffast-math (as Debian builds it), and clang for the
// page reorders its float arithmetic differently from gcc for the desktop, so a handful of decoded
// samples in each effect differ by one; mixed, that stays one level a voice, and in this game at most
// two such voices meet. One second's hash at a time crosses from the page; a second that differs is
// fetched whole and compared.
async function sound(browser) {
  const want = wavSamples(path.join(captureDir, 'attract.wav'));
  const rate = 44100, second = 2 * rate;
  const count = Math.round(want.length / 2 / rate * 60);
  const introSeconds = Math.floor(6401 / 60);   // the intro's 6,401 presents: its music only
  const page = await openPage(browser, `?answer=no&seed=2&replay=attract.keys&sound=keep&stop=${count}`);
  await page.waitForFunction(() => document.title.startsWith('stopped') || (window.Module && Module.zingStateLine !== undefined),
                             { timeout: 600000, polling: 1000 });
  const title = await page.evaluate(() => document.title);
  if (title !== `stopped ${count}`) {
    check(false, `sound: the attract game in the page did not stop at present ${count} (${title}, ${await presents(page)} presents)`);
    await page.close();
    return;
  }
  const got = await page.evaluate(async (second) => {
    const n = Module._zing_sound_sample_count(), at0 = Module._zing_sound_samples() / 2;
    const hashes = [];
    for (let at = 0; at < n; at += second) {
      const d = await crypto.subtle.digest('SHA-256', Module.HEAP16.slice(at0 + at, at0 + Math.min(n, at + second)));
      hashes.push(Array.from(new Uint8Array(d), (b) => b.toString(16).padStart(2, '0')).join(''));
    }
    return { n, hashes };
  }, second);
  const nodeCrypto = require('crypto');
  let seconds = 0, samples = 0, most = 0, first = -1;
  for (let i = 0; i * second < want.length; i++) {
    const part = want.subarray(i * second, Math.min(want.length, (i + 1) * second));
    const h = nodeCrypto.createHash('sha256').update(Buffer.from(part.buffer, part.byteOffset, part.byteLength)).digest('hex');
    if (h === got.hashes[i]) continue;
    seconds++;
    const b64 = await page.evaluate((from, to) => {
      const at0 = Module._zing_sound_samples() / 2;
      const bytes = new Uint8Array(Module.HEAP16.slice(at0 + from, at0 + Math.min(to, Module._zing_sound_sample_count())).buffer);
      let bin = '';
      for (let k = 0; k < bytes.length; k += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(k, k + 0x8000));
      return btoa(bin);
    }, i * second, (i + 1) * second);
    const buf = Buffer.from(b64, 'base64');
    const mine = new Int16Array(buf.buffer, buf.byteOffset, buf.byteLength / 2);
    for (let k = 0; k < part.length; k++) {
      const d = Math.abs((k < mine.length ? mine[k] : 0) - part[k]);
      if (!d) continue;
      samples++;
      most = Math.max(most, d);
      if (first < 0) first = i * second + k;
    }
  }
  const firstAt = first < 0 ? 'none' : `${(first / second).toFixed(2)} s`;
  check(got.n === want.length && (first < 0 || first >= introSeconds * second) && most <= 2,
        `sound: the attract game's ${count} presents in the page, ${got.n} samples against the capture's ${want.length}: ` +
        `the intro's equal, ${samples} samples of the game apart (${seconds} seconds, the first at ${firstAt}, ` +
        `at most ${most})`);
  await page.close();
}

// The player's keys in the page. P (and the Pause key) pause: presents stand still and the canvas
// shows that present's frame with the sign over it (the picture around it the capture's), and once
// the pause is over the frames are the capture's again, as if there had been none. M mutes: with
// the sound kept, the intro's samples are the capture's until M, silent (after a fade of one
// present) until M again, and the capture's again after it: the music went on unheard.
async function pauseAndMute(browser) {
  // Keys sent while stopped after present S are pumped at the end of present S + 1: the pause then
  // holds present S + 2.
  const page = await openPage(browser, '?answer=no&seed=1&stop=100');
  await page.waitForFunction(() => document.title === 'stopped 100', { timeout: 30000 });
  for (const [key, at, upTo] of [['p', 100, 110], ['Pause', 110, 130]]) {
    if (Number(await presents(page)) !== at) await stopAt(page, at);
    await page.keyboard.press(key);
    await page.evaluate((n) => Module._zing_run_to(n), upTo);
    const held = at + 2;
    const stood = await page.waitForFunction((n) => Module._zing_presents() === n, { timeout: 10000 }, held)
      .then(() => true, () => false);
    await sleep(1000);
    const still = Number(await presents(page));
    const shot = await canvasShot(page);
    const frame = captureFrame('pause', held);
    const above = compare(shot, frame, 0, 270), below = compare(shot, frame, 330, H);
    let white = 0;   // the sign's letters, in the middle of the picture
    for (let y = 278; y < 322; y++)
      for (let x = 341; x < 459; x++) {
        const i = (y * W + x) * 4;
        if (shot.rgba[i] === 255 && shot.rgba[i + 1] === 255 && shot.rgba[i + 2] === 255) white++;
      }
    check(stood && still === held && above.max <= 1 && below.max <= 1 && white > 300,
          `pause: ${key} holds present ${held} (${still} a second later), the capture's frame around the sign ` +
          `(largest difference ${Math.max(above.max, below.max)}), the sign shown (${white} white pixels)`);
    await page.keyboard.press(key);
    const went = await page.waitForFunction((n) => document.title === `stopped ${n}`, { timeout: 10000 }, upTo)
      .then(() => true, () => false);
    check(went, `pause: ${key} again goes on to present ${upTo}`);
    if (went) await sameAsCapture(page, 'pause', upTo, `after the pause by ${key}`);
  }
  await page.close();

  const rate = 44100, present = rate / 60;
  const sound = await openPage(browser, '?answer=no&seed=2&sound=keep&stop=60');
  await sound.waitForFunction(() => document.title === 'stopped 60', { timeout: 30000 });
  await sound.keyboard.press('m');
  await stopAt(sound, 120);
  await sound.keyboard.press('m');
  await stopAt(sound, 180);
  const got = await sound.evaluate(() => {
    const at0 = Module._zing_sound_samples() / 2;
    return Array.from(Module.HEAP16.slice(at0, at0 + Module._zing_sound_sample_count()));
  });
  const want = wavSamples(path.join(captureDir, 'attract.wav'));
  // Present n's samples, stereo: [(n - 1) * 735, n * 735) frames.
  const span = (from, to) => [2 * (from - 1) * present, 2 * to * present];
  const same = (from, to) => { const [a, b] = span(from, to); for (let i = a; i < b; i++) if (got[i] !== want[i]) return i; return -1; };
  const silent = (from, to) => { const [a, b] = span(from, to); for (let i = a; i < b; i++) if (got[i] !== 0) return i; return -1; };
  const loud = (from, to) => { const [a, b] = span(from, to); let m = 0; for (let i = a; i < b; i++) m = Math.max(m, Math.abs(want[i])); return m; };
  const before = same(1, 61), during = silent(63, 121), after = same(123, 180);
  check(got.length === 2 * 180 * present && before < 0 && during < 0 && after < 0 && loud(63, 121) > 1000,
        `mute: ${got.length} samples kept; the capture's to present 61 (first off: ${before}), silent from 63 to 121 ` +
        `(first heard: ${during}) while the capture's peak there is ${loud(63, 121)}, the capture's again from 123 ` +
        `(first off: ${after})`);
  await sound.close();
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
    const all = [refused, otherSitesParameters, question, playAgain, published, hidden, introFrames, oneFile, pointer,
                 keys, replayDesktop, largeRecordings, recordInPage, fullScreen, layout, controls, touchGame, sound,
                 pauseAndMute];
    const only = (process.env.ZING_BROWSER_ONLY || '').split(',').filter(Boolean);
    for (const t of all.filter((t) => !only.length || only.includes(t.name))) {
      try { await t(browser); } catch (e) { check(false, `${t.name}: ${e.message}`); }
    }
    check(glComplaints.length === 0, `WebGL: no emulation and no refused call (${glComplaints.length}: ${glComplaints.slice(0, 3).join(' | ')})`);
  } finally {
    await browser.close();
  }
  console.log(failures ? `${failures} failed` : 'all passed');
  process.exit(failures ? 1 : 0);
})();
