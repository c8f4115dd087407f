// Time from the start of navigation to the page's first intro frame (title "stopped 1"), in a
// fresh headless Chromium each time (nothing cached), best and median of five; then, as a player
// starts it, from the click on the question's No to that frame.
'use strict';
const puppeteer = require('puppeteer-core');
const url = process.argv[2];

// Five fresh browsers, each loading the page with `query`; `measure(page)` gives one time in ms.
async function fiveTimes(query, measure) {
  const times = [];
  for (let i = 0; i < 5; i++) {
    const browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM, headless: true,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    await page.goto(url + query, { waitUntil: 'domcontentloaded' });
    times.push(await measure(page));
    await browser.close();
  }
  return times.sort((a, b) => a - b);
}

function report(what, times) {
  console.log(`${what}: best ${times[0].toFixed(0)} ms, median ${times[2].toFixed(0)} ms ` +
              `(${times.map((t) => t.toFixed(0)).join(', ')})`);
}

const firstFrame = (page) =>
  page.waitForFunction(() => document.title === 'stopped 1', { polling: 'raf', timeout: 30000 });

(async () => {
  report('start to first intro frame', await fiveTimes('?answer=no&seed=1&stop=1', async (page) => {
    await firstFrame(page);
    return page.evaluate(() => performance.now());
  }));
  // The question stays on show for two seconds, as long as a player might take to read it.
  report('answer to first intro frame', await fiveTimes('?seed=1&stop=1', async (page) => {
    await page.waitForSelector('#zing-question.open');
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const clicked = await page.evaluate(() => performance.now());
    await page.click('#zing-no');
    await firstFrame(page);
    return await page.evaluate(() => performance.now()) - clicked;
  }));
})().catch((e) => { console.error(e); process.exit(1); });
