// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests and the benchmark share: Debian's Chromium driven through the DevTools
// protocol, the page opened from file://, its readiness and its pixels.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PICTURE_WIDTH = 751;
const PICTURE_HEIGHT = 714;

// The page under test: the first argument, else the project's build-web folder.
function pagePath(argv) {
  const given = argv.find((a) => a.endsWith('.html'));
  const file = path.resolve(given || path.join(__dirname, '..', '..', 'build-web', 'kalderino.html'));
  if (!fs.existsSync(file)) throw new Error(`${file} not found; build it with make web`);
  return file;
}

function pageUrl(file, fragment = '') {
  return url.pathToFileURL(file).href + (fragment ? '#' + fragment : '');
}

// The browser's languages unless a test names others: German, so that the page speaks it, as
// written in Switzerland, whose decimal point is the exporter's, so that the phase column
// prints as in the exporter's pictures.
const GERMAN = 'de-CH';

// A browser of its own for each run: a fresh profile, nothing fetched from outside, no sandbox
// (the tests run as root in CI, where Chromium refuses its sandbox). `options.lang` names the
// browser's languages, most wanted first, separated by commas ("fr-FR,en-US").
async function launchChromium(options = {}) {
  const languages = options.lang || GERMAN;
  const first = languages.split(',')[0];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kalderino-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // --lang sets the browser's own texts; navigator.languages follows --accept-lang.
      `--lang=${first}`,
      `--accept-lang=${languages}`,
      '--window-size=1100,800',
      '--force-device-scale-factor=1',
    ],
    defaultViewport: { width: 1100, height: 800, deviceScaleFactor: 1 },
    env: { ...process.env, LANGUAGE: first },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page at a fragment and waits for its first picture. Everything the page reports on
// its console or throws is kept, so a test can show it and fail on an error.
async function openPage(browser, file, fragment = '', options = {}) {
  const page = await browser.newPage();
  page.messages = [];
  page.on('console', (m) => page.messages.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => page.messages.push(`error: ${e.message}`));
  if (options.beforeLoad) await options.beforeLoad(page);
  await page.goto(pageUrl(file, fragment), { waitUntil: 'load' });
  await page.waitForFunction(() => document.body && document.body.dataset.ready === '1', { timeout: 20000 });
  return page;
}

async function frame(page) {
  return page.evaluate(() => Number(document.body.dataset.frame || 0));
}

// Runs `action` (in node) and waits until the page has drawn a further picture.
async function afterNewFrame(page, action) {
  const before = await frame(page);
  await action();
  await page.waitForFunction((n) => Number(document.body.dataset.frame || 0) > n, { timeout: 10000, polling: 'mutation' }, before);
}

// Goes to a state through the address's fragment, as a link or the back button would, and
// waits inside the page for the new picture (one round trip, not a poll from here).
async function goToFragment(page, fragment) {
  await page.evaluate((f) => new Promise((resolve, reject) => {
    if (location.hash.slice(1) === f) return resolve();
    const frame = () => Number(document.body.dataset.frame || 0);
    const before = frame();
    const timer = setTimeout(() => reject(new Error(`no new picture for #${f}`)), 10000);
    const observer = new MutationObserver(() => {
      if (frame() > before) {
        observer.disconnect();
        clearTimeout(timer);
        // The address may be rewritten right after the drawing.
        setTimeout(resolve, 0);
      }
    });
    observer.observe(document.body, { attributes: true, attributeFilter: ['data-frame'] });
    location.hash = f;
  }), fragment);
}

// The address as it stands once the page has written the fragment of the picture on screen
// (it writes at most ten times a second).
async function fragmentOf(page) {
  await page.waitForFunction(() => location.hash.slice(1) === document.body.dataset.fragment, { timeout: 10000 });
  return page.evaluate(() => location.hash.slice(1));
}

// The drawing area with its caption strip as RGBA bytes, straight from the canvas, in the
// device pixels it is drawn at. Deflated in the page: the pictures are mostly background, and
// the protocol carries text.
async function canvasPixels(page) {
  return zlib.inflateSync(Buffer.from(await page.evaluate(deflatedCanvas), 'base64'));
}

// In the page: the canvas's RGBA bytes, deflated, as base64.
async function deflatedCanvas() {
  const canvas = document.getElementById('Bild');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const deflated = new Blob([data]).stream().pipeThrough(new CompressionStream('deflate'));
  const bytes = new Uint8Array(await new Response(deflated).arrayBuffer());
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

// A PNG as Qt writes it (8-bit RGB or RGBA, or palette-free grey, not interlaced) to RGBA bytes.
function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let width = 0, height = 0, colourType = 0, bitDepth = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      bitDepth = data[8];
      colourType = data[9];
      if (data[12] !== 0) throw new Error('interlaced PNG');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    offset += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
  if (bitDepth !== 8 || !channels) throw new Error(`PNG colour type ${colourType}/${bitDepth} not handled`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up[i];
      const c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const s = i * channels;
    const grey = channels <= 2;
    rgba[4 * i] = pixels[s];
    rgba[4 * i + 1] = grey ? pixels[s] : pixels[s + 1];
    rgba[4 * i + 2] = grey ? pixels[s] : pixels[s + 2];
    rgba[4 * i + 3] = 255;
  }
  return { width, height, rgba };
}

// Pixels of the RGBA picture `a` (width wa) that differ from `b` (width wb) in RGB over the
// region w x h at the top left of both.
function differingPixels(a, wa, b, wb, w, h) {
  let count = 0;
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = 4 * (y * wa + x), j = 4 * (y * wb + x);
      if (a[i] !== b[j] || a[i + 1] !== b[j + 1] || a[i + 2] !== b[j + 2]) count++;
    }
  }
  return count;
}

module.exports = {
  PICTURE_WIDTH, PICTURE_HEIGHT, pagePath, pageUrl, launchChromium, openPage, frame, afterNewFrame,
  goToFragment, fragmentOf, canvasPixels, deflatedCanvas, decodePng, differingPixels,
};
