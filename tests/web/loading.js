// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a slow line brings it: a server on this machine sends the file in parts and holds
// the rest back, and Chromium, on a phone whose picture is drawn at 1.5, shows what has come.
// With the code and the letters up to 1.25 the page has started but draws nothing; with those
// of 1.5 too it draws its first picture, the exporter's, on a canvas that covers its device
// pixels, before the rest of the file has come; once that has, a pinch zoom draws at 3, whose
// letters came last but one.
// Usage: node loading.js WEB_TIE_CHECK [page.html]
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const b = require('./browser');
const { failures, check, near, checkPageErrors, finish, startTieCheck } = require('./checks');

const FRAGMENT = 'f=2&alpha=50&n=5&harm=1&view=function&form=cos-sin&scheme=0';

// The end of the block that holds the letters of `ratio`.
function endOfLetters(html, ratio) {
  const start = html.indexOf(`<script>kalderinoGlyphs(${ratio}, `);
  if (start < 0) throw new Error(`the page has no block of the letters of ${ratio}`);
  return html.indexOf('</script>', start) + '</script>'.length;
}

// A server that sends the file in parts, up to each of `cuts` (byte offsets) and then the rest,
// one part at each `send()` once the browser has asked for it.
function partServer(bytes, cuts) {
  let response = null;
  let sent = 0;
  const parts = [...cuts, bytes.length];
  let connected;
  const connection = new Promise((resolve) => { connected = resolve; });
  const server = http.createServer((request, r) => {
    response = r;
    r.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': bytes.length });
    connected();
  });
  return {
    server,
    async send() {
      await connection;
      const end = parts.shift();
      response.write(bytes.subarray(sent, end));
      sent = end;
      if (sent === bytes.length) response.end();
    },
  };
}

async function main() {
  const checker = process.argv[2];
  const file = b.pagePath(process.argv.slice(3));
  const bytes = fs.readFileSync(file);
  const html = bytes.toString('latin1');
  const line = partServer(bytes, [endOfLetters(html, 1.25), endOfLetters(html, 1.5)]);
  await new Promise((resolve) => line.server.listen(0, '127.0.0.1', resolve));
  const artifacts = fs.mkdtempSync(path.join(os.tmpdir(), 'kalderino-loading-'));
  const tieCheck = startTieCheck(checker, artifacts);
  const browser = await b.launchChromium();
  try {
    const page = await browser.newPage();
    page.messages = [];
    page.on('pageerror', (e) => page.messages.push(`error: ${e.message}`));
    await page.setViewport({ width: 412, height: 780, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const loaded = page.goto(`http://127.0.0.1:${line.server.address().port}/kalderino.html#${FRAGMENT}`, { waitUntil: 'load' });
    await line.send();
    await page.waitForFunction(() => window.kalderinoControls !== undefined, { timeout: 20000 });
    check('letters up to 1.25: a picture drawn', await page.evaluate(() => document.body.dataset.ready), undefined);

    await line.send();
    await page.waitForFunction(() => document.body.dataset.ready === '1', { timeout: 20000 });
    const first = await page.evaluate(() => {
      const canvas = document.getElementById('Bild');
      return { still: document.readyState, width: canvas.width, css: canvas.getBoundingClientRect().width * devicePixelRatio };
    });
    check('letters up to 1.5: the rest of the file still on its way', first.still, 'loading');
    check('first picture: its width in device pixels', first.width, 1127);
    near('first picture: the canvas covers its device pixels', first.css, 1127, 0.05);
    await tieCheck.send(`${FRAGMENT}&ratio=1.5`, await b.canvasPixels(page));

    await line.send();
    await loaded;
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
    await page.waitForFunction(() => document.getElementById('Bild').width === 2253, { timeout: 10000 })
      .catch(() => failures.push('the whole file come, zoomed in, the picture is not drawn at 3'));
    checkPageErrors(page);
  } finally {
    await browser.close();
    line.server.close();
  }
  if ((await tieCheck.end()) !== 0) failures.push('differences beyond the tie classes (above)');
  const status = finish('the page over a slow line: the first picture before the rest of the file');
  if (status === 0) fs.rmSync(artifacts, { recursive: true, force: true });
  process.exit(status);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
