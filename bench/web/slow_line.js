// SPDX-License-Identifier: GPL-3.0-or-later
// The page over a slow line: headless Chromium loads it from a plain http server on this
// machine that sends the file as it is (no compression), through the DevTools protocol's
// network emulation of a "Fast 3G" line (1.44 Mbit/s down, 562.5 ms latency) and a "Slow 3G"
// one (400 kbit/s, 2 s latency), the CPU unthrottled. The first full picture is the first
// animation frame after the page's first drawing (data-ready), timed from the start of the
// navigation; beside it the load event, when the last byte has come. On the phones, the tablet
// and the laptops of a class; each figure the median of fresh loads with nothing cached.
// Prints lines "slow_line CASE LINE RATIO FIRST_PICTURE_MS LOAD_MS" (RATIO: the picture drawn
// at), and "page_bytes N".
// Usage: node slow_line.js page.html   Environment: LOADS (default 3)
'use strict';

const fs = require('fs');
const http = require('http');
const b = require('../../tests/web/browser');

// As the browser's own presets: throughput in bytes a second.
const LINES = [
  ['Fast_3G', { latency: 562.5, downloadThroughput: 1.44e6 / 8, uploadThroughput: 0.675e6 / 8 }],
  ['Slow_3G', { latency: 2000, downloadThroughput: 0.4e6 / 8, uploadThroughput: 0.4e6 / 8 }],
];
// Browser bars take this many CSS pixels off a laptop screen's height.
const BARS = 135;
// [name, CSS width and height, device pixel ratio, touch]
const CASES = [
  ['phone 412 x 780 at 2.625', 412, 780, 2.625, true],
  ['phone 412 x 780 at 3', 412, 780, 3, true],
  ['tablet 800 x 1200 at 2', 800, 1200, 2, true],
  ['laptop 1366 x 768 at 1', 1366, 768 - BARS, 1, false],
  ['laptop 1366 x 768 at 1.25', Math.floor(1366 / 1.25), Math.floor(768 / 1.25 - BARS), 1.25, false],
];

// In the page, before its first byte: the first animation frame after the first drawing.
function watchFirstPicture() {
  new MutationObserver((changes, observer) => {
    if (document.body.dataset.ready !== '1') return;
    observer.disconnect();
    requestAnimationFrame(() => {
      window.kalderinoFirstPictureMs = performance.now();
    });
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
}

function median(values) {
  const s = [...values].sort((x, y) => x - y);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

async function load(browser, url, [, width, height, dpr, touch], conditions) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: touch, hasTouch: touch });
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', { cacheDisabled: true });
    await session.send('Network.emulateNetworkConditions', { offline: false, ...conditions });
    await page.evaluateOnNewDocument(watchFirstPicture);
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => window.kalderinoFirstPictureMs !== undefined, { timeout: 120000 });
    return await page.evaluate(() => ({
      first: window.kalderinoFirstPictureMs,
      load: performance.getEntriesByType('navigation')[0].loadEventStart,
      width: document.getElementById('Bild').width,
    }));
  } finally {
    await page.close();
  }
}

async function main() {
  const file = b.pagePath(process.argv.slice(2));
  const loads = Number(process.env.LOADS || 3);
  const bytes = fs.readFileSync(file);
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': bytes.length });
    response.end(bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/kalderino.html`;
  const browser = await b.launchChromium();
  try {
    console.log(`page_bytes ${bytes.length}`);
    for (const device of CASES) {
      for (const [line, conditions] of LINES) {
        const runs = [];
        for (let i = 0; i < loads; i++) runs.push(await load(browser, url, device, conditions));
        const ratio = runs[0].width / b.PICTURE_WIDTH;
        console.log(`slow_line ${device[0].replace(/ /g, '_')} ${line} ${+ratio.toFixed(2)} ` +
                    `${median(runs.map((r) => r.first)).toFixed(0)} ${median(runs.map((r) => r.load)).toFixed(0)}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
