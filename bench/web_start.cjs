// Time from the start of navigation to the page's first intro frame (title "stopped 1"), in a
// fresh headless Chromium each time (nothing cached), best and median of five; then, as a player
// starts it, from the click on the question's No to that frame.
'use strict';
const puppeteer = require('puppeteer-core');
const url = process.argv[2];

(async () => {
  const times = [];
  for (let i = 0; i < 5; i++) {
    const browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM, headless: true,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    await page.goto(url + '?answer=no&seed=1&stop=1', { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => document.title === 'stopped 1', { polling: 'raf', timeout: 30000 });
    times.push(await page.evaluate(() => performance.now()));
    await browser.close();
  }
  times.sort((a, b) => a - b);
  console.log(`start to first intro frame: best ${times[0].toFixed(0)} ms, median ${times[2].toFixed(0)} ms ` +
              `(${times.map((t) => t.toFixed(0)).join(', ')})`);

  // The question stays on show for two seconds, as long as a player might take to read it.
  const clicks = [];
  for (let i = 0; i < 5; i++) {
    const browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM, headless: true,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 800 });
    await page.goto(url + '?seed=1&stop=1', { waitUntil: 'domcontentloaded' });
    await page.waitForSelector('#zing-question.open');
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const clicked = await page.evaluate(() => performance.now());
    await page.click('#zing-no');
    await page.waitForFunction(() => document.title === 'stopped 1', { polling: 'raf', timeout: 30000 });
    clicks.push(await page.evaluate(() => performance.now()) - clicked);
    await browser.close();
  }
  clicks.sort((a, b) => a - b);
  console.log(`answer to first intro frame: best ${clicks[0].toFixed(0)} ms, median ${clicks[2].toFixed(0)} ms ` +
              `(${clicks.map((t) => t.toFixed(0)).join(', ')})`);
})().catch((e) => { console.error(e); process.exit(1); });
