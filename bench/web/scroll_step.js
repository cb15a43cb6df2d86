// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's scroll-bar step: the page in headless Chromium, the firing-angle scroll bar
// moved by one degree through 0 ... 180 and round again (function 1, n = 30, every harmonic),
// each step timed from the input event to the picture's pixels on the canvas. Like the native
// benchmark, each repetition gives the mean step of a walk through all positions, and the
// median of the repetitions is the figure; the views' repetitions are interleaved at random.
// Also the first full drawing after a load (window.kalderinoFirstDrawMs), over fresh loads. All
// of it at device pixel ratios 1, 1.5, 2 and 3.
// Prints lines "browser_step_ms VIEW RATIO MEDIAN" and "first_draw_ms RATIO MEDIAN MAX".
// Usage: node scroll_step.js page.html VIEW...   VIEW as the native benchmark names it
// (even_odd_view for the view even-odd).   Environment: REPETITIONS (default 10), LOADS (5)
'use strict';

const b = require('../../tests/web/browser');

const VIEWS = Object.fromEntries(
  process.argv.slice(3).map((v) => [
    v,
    `f=1&alpha=0&n=30&harm=1&view=${v.replace(/_view$/, '').replaceAll('_', '-')}&form=cos-sin&scheme=0`,
  ]),
);

// One walk through 0..180 inside the page, so that no round trip to the test driver is timed.
// A step ends when the page has counted a new frame and the canvas gives back a pixel.
function walk() {
  return (async () => {
    const bar = document.getElementById('SB_alpha');
    const ctx = document.getElementById('Bild').getContext('2d');
    const frame = () => Number(document.body.dataset.frame || 0);
    let total = 0;
    for (let i = 1; i <= 181; i++) {
      const before = frame();
      const t0 = performance.now();
      bar.value = String(i % 181);
      bar.dispatchEvent(new Event('input', { bubbles: true }));
      while (frame() <= before) await new Promise((r) => setTimeout(r, 0));
      ctx.getImageData(0, 0, 1, 1);
      total += performance.now() - t0;
    }
    return total / 181;
  })();
}

function median(values) {
  const s = [...values].sort((x, y) => x - y);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

// A page on a screen of `ratio` device pixels to a CSS pixel, in a window where the window's
// layout lands on that ratio; fails when the picture is not drawn at it.
async function openAt(browser, file, ratio, fragment) {
  const page = await b.openPage(browser, file, fragment,
    { beforeLoad: (p) => p.setViewport({ width: 1100, height: 800, deviceScaleFactor: ratio }) });
  const width = await page.evaluate(() => document.getElementById('Bild').width);
  if (width !== Math.floor(b.PICTURE_WIDTH * ratio + 0.5)) throw new Error(`the picture is ${width} pixels wide at ratio ${ratio}`);
  return page;
}

async function main() {
  const file = b.pagePath(process.argv.slice(2));
  const repetitions = Number(process.env.REPETITIONS || 10);
  const loads = Number(process.env.LOADS || 5);
  const browser = await b.launchChromium();
  try {
    for (const ratio of [1, 1.5, 2, 3]) {
      const firstDraws = [];
      for (let i = 0; i < loads; i++) {
        const page = await openAt(browser, file, ratio);
        firstDraws.push(await page.evaluate(() => window.kalderinoFirstDrawMs));
        await page.close();
      }

      const page = await openAt(browser, file, ratio, Object.values(VIEWS)[0]);
      const times = Object.fromEntries(Object.keys(VIEWS).map((v) => [v, []]));
      // A first walk of each view warms the page up, as the native benchmark's first iterations do.
      const order = [...Object.keys(VIEWS)];
      for (let r = 0; r <= repetitions; r++) {
        for (let i = order.length - 1; i > 0; i--) {
          const j = Math.floor(Math.random() * (i + 1));
          [order[i], order[j]] = [order[j], order[i]];
        }
        for (const view of order) {
          await b.goToFragment(page, VIEWS[view]);
          const ms = await page.evaluate(walk);
          if (r > 0) times[view].push(ms);
        }
      }
      await page.close();
      for (const [view, t] of Object.entries(times)) console.log(`browser_step_ms ${view} ${ratio} ${median(t).toFixed(3)}`);
      console.log(`first_draw_ms ${ratio} ${median(firstDraws).toFixed(1)} ${Math.max(...firstDraws).toFixed(1)}`);
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
