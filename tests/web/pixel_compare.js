// SPDX-License-Identifier: GPL-3.0-or-later
// The page's drawing area against the exporter's picture over both functions, every firing
// angle and a spread of n, harmonics, views, forms and schemes. The page goes to each setting
// through its fragment; web_tie_check draws the exporter's picture of the same setting, sorts
// every differing pixel into a tie class and fails on any it cannot explain. Last, the page in
// English against the English reference pictures.
// Usage: node pixel_compare.js WEB_TIE_CHECK [page.html]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');
const { failures, check, checkPageErrors, finish, startTieCheck } = require('./checks');

const FORMS = ['cos-sin', 'amplitude-phase', 're-im', 'magnitude-phase'];
// n where something changes: none, the mean alone, the fundamental, small and full sums.
const NS = [-1, 0, 1, 2, 3, 5, 8, 13, 20, 29, 30];

function fragment(f, alpha, n, harm, view, form, scheme) {
  return `f=${f}&alpha=${alpha}&n=${n}&harm=${harm}&view=${view}&form=${form}&scheme=${scheme}`;
}

// Per function and firing angle: the function view and the spectrum in a phase form (where the
// tie of +-180 degrees shows); every second angle the spectrum in a form of cosine/sine or
// real/imaginary parts, every third the even/odd view, every fourth the power view. n,
// harmonics and scheme walk along with the angle so that each value meets many angles.
function settings() {
  const out = [];
  for (const f of [1, 2]) {
    for (let alpha = 0; alpha <= 180; alpha++) {
      const k = alpha + 7 * f;
      out.push(fragment(f, alpha, NS[k % NS.length], (k >> 1) % 2, 'function', FORMS[k % 4], k % 3));
      out.push(fragment(f, alpha, NS[(k + 5) % NS.length], k % 2, 'spectrum', FORMS[1 + 2 * (k % 2)], (k + 1) % 3));
      if (alpha % 2 === f % 2) out.push(fragment(f, alpha, 30, 1, 'spectrum', FORMS[2 * ((k >> 1) % 2)], (k + 2) % 3));
      if (alpha % 3 === f % 3) out.push(fragment(f, alpha, NS[(k + 3) % NS.length], 0, 'even-odd', FORMS[k % 4], k % 3));
      if (alpha % 4 === f % 4) out.push(fragment(f, alpha, NS[(k + 1) % NS.length], k % 2, 'power', FORMS[0], (k + 2) % 3));
    }
  }
  return out;
}

// The English reference pictures (tools/make-goldens; each named by its setting, the fragment's
// keys separated by commas), in a page that its fragment puts in English: pixel for pixel. They
// are settings without ties.
async function checkReferences(browser, file) {
  const folder = path.join(__dirname, '..', 'goldens', 'en');
  const names = fs.readdirSync(folder).filter((f) => f.endsWith('.png'));
  check('English reference pictures', names.length >= 10, true);
  let page = null;
  for (const name of names) {
    const fragment = `${name.slice(0, -'.png'.length).replace(/,/g, '&')}&lang=en`;
    if (page) await b.goToFragment(page, fragment);
    else page = await b.openPage(browser, file, fragment);
    check(`${name}: the page's fragment`, await b.fragmentOf(page), fragment);
    const reference = b.decodePng(fs.readFileSync(path.join(folder, name)));
    check(`${name}: pixels differing from the page's`, b.differingPixels(await b.canvasPixels(page), b.PICTURE_WIDTH, reference.rgba, reference.width, reference.width, reference.height), 0);
  }
  if (page) checkPageErrors(page, 'English reference pictures');
}

async function main() {
  const checker = process.argv[2];
  const file = b.pagePath(process.argv.slice(3));
  const artifacts = fs.mkdtempSync(path.join(os.tmpdir(), 'kalderino-pixels-'));
  const tieCheck = startTieCheck(checker, artifacts);

  const browser = await b.launchChromium();
  try {
    const list = settings();
    const page = await b.openPage(browser, file, list[0]);
    const started = Date.now();
    for (const s of list) {
      await b.goToFragment(page, s);
      check(`#${s}: the page's fragment`, await b.fragmentOf(page), s);
      await tieCheck.send(s, await b.canvasPixels(page));
    }
    checkPageErrors(page);
    console.log(`${list.length} settings shown in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    await checkReferences(browser, file);
  } finally {
    await browser.close();
  }
  if ((await tieCheck.end()) !== 0) failures.push('differences beyond the tie classes (above)');
  const status = finish('every picture equals the exporter\'s up to the tie classes');
  if (status === 0) fs.rmSync(artifacts, { recursive: true, force: true });
  else console.log(`pictures of the unexplained differences: ${artifacts}`);
  process.exit(status);
}

// The WebKit test shows some of the same settings.
module.exports = { settings };

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
