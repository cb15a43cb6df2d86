// SPDX-License-Identifier: GPL-3.0-or-later
// The page's tone in Chromium: the page's own player renders into an OfflineAudioContext while
// the test works the page's controls, and the recording is taken apart by its Fourier
// coefficients, which must be the waveform's own (integrated numerically by web_tone_oracle)
// times one gain. Then the tone button itself: place, tooltips, toggling, its context menu,
// and a browser without audio.
//   node sound.js WEB_TONE_ORACLE [PAGE.html]
'use strict';

const { execFileSync } = require('child_process');
const b = require('./browser');
const { failures, check, near, checkPageErrors, finish } = require('./checks');

const RATE = 44100;
const PEAK = 0.5;  // every tone is scaled to this peak
// A float sample carries about 7 digits; the sums below add 44100 of them.
const TOLERANCE = 2e-5;


const tip = (on, what, hz) => `Ton ${on ? 'aus' : 'ein'} (T): die ${what} als Klang mit der Grundfrequenz ${hz} Hz.\n` +
  'Rechtsklick: Grundfrequenz und Klang wählen.';
const PARTIAL_SUM = 'Partialsumme 0 … n';
const WAVEFORM = 'Funktion selbst (bandbegrenzt)';
const NO_AUDIO = 'Klangausgabe nicht möglich: kein Audio-Ausgabegerät gefunden.';

// The cosine and sine coefficients of harmonic k of f1 in one second of x from frame `first`
// on; frame 0 is the start of the rendering, where every loop of the page has its phase 0.
function harmonic(x, first, f1, k) {
  let c = 0, s = 0;
  for (let i = first; i < first + RATE; i++) {
    const turn = 2 * Math.PI * ((k * f1 * i) % RATE) / RATE;
    c += x[i] * Math.cos(turn);
    s += x[i] * Math.sin(turn);
  }
  return [2 * c / RATE, 2 * s / RATE];
}

// One second from `from` seconds on must hold harmonics 1..highest as the waveform's
// coefficients times one gain (its peak at PEAK), no mean, and nothing from highest + 1 to
// highest + 10.
function expectTone(what, x, from, f1, exact, highest) {
  const first = Math.round(from * RATE);
  const got = [];
  for (let k = 1; k <= highest + 10; k++) got.push(harmonic(x, first, f1, k));
  let dot = 0, norm = 0;
  for (let k = 1; k <= highest; k++) {
    dot += got[k - 1][0] * exact.a[k] + got[k - 1][1] * exact.b[k];
    norm += exact.a[k] ** 2 + exact.b[k] ** 2;
  }
  const gain = dot / norm;
  if (!(gain > 0)) failures.push(`${what}: no tone (gain ${gain})`);
  for (let k = 1; k <= highest + 10; k++) {
    const [a, bk] = got[k - 1];
    near(`${what}: a[${k}]`, a, k <= highest ? gain * exact.a[k] : 0, TOLERANCE);
    near(`${what}: b[${k}]`, bk, k <= highest ? gain * exact.b[k] : 0, TOLERANCE);
  }
  let mean = 0, peak = 0;
  for (let i = first; i < first + RATE; i++) {
    mean += x[i] / RATE;
    peak = Math.max(peak, Math.abs(x[i]));
  }
  near(`${what}: mean`, mean, 0, TOLERANCE);
  near(`${what}: peak`, peak, PEAK, 1e-6);
}

function largestStep(x, from, to) {
  let step = 0;
  for (let i = Math.round(from * RATE) + 1; i < Math.round(to * RATE); i++) step = Math.max(step, Math.abs(x[i] - x[i - 1]));
  return step;
}

function longestZeroRun(x, from, to) {
  let run = 0, longest = 0;
  for (let i = Math.round(from * RATE); i < Math.round(to * RATE); i++) {
    run = x[i] === 0 ? run + 1 : 0;
    longest = Math.max(longest, run);
  }
  return longest;
}

// Starts the page's tone on an OfflineAudioContext and renders `seconds` of it. Each change
// {at, click} or {at, alpha} is made through the page's controls while the rendering is held
// at that moment, as a user would make it while the tone plays. Gives the samples, the most
// sound sources alive at once and how many are left once the rendering has ended.
async function render(page, seconds, changes = []) {
  const [b64, most, left] = await page.evaluate(async (seconds, changes) => {
    const context = new OfflineAudioContext(1, Math.round(seconds * 44100), 44100);
    let alive = 0, most = 0;
    const make = context.createBufferSource.bind(context);
    context.createBufferSource = () => {
      const source = make();
      most = Math.max(most, ++alive);
      source.addEventListener('ended', () => alive--);
      return source;
    };
    for (const change of changes) {
      context.suspend(change.at).then(() => {
        for (const id of change.click || []) document.getElementById(id).click();
        if (change.alpha !== undefined) {
          const bar = document.getElementById('SB_alpha');
          bar.value = String(change.alpha);
          bar.dispatchEvent(new Event('input'));
        }
        context.resume();
      });
    }
    window.kalderinoSound.start(context);
    const samples = (await context.startRendering()).getChannelData(0);
    // The ends of the sources reach the page as events after the rendering.
    await new Promise((resolve) => setTimeout(resolve, 100));
    const left = alive;
    window.kalderinoSound.stop();
    const bytes = new Uint8Array(samples.buffer);
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return [btoa(s), most, left];
  }, seconds, changes);
  const bytes = Buffer.from(b64, 'base64');
  return { x: new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4), most, left };
}

// Holds of the rendering every 10 ms from `from` to `to` seconds, which change nothing: a loop
// that comes during a crossfade waits for the end of a source, which reaches the page as an
// event, and a rendering held meanwhile lets the page hear of it about when a real-time
// context would.
function holds(from, to) {
  const out = [];
  for (let at = from; at < to; at += 0.01) out.push({ at });
  return out;
}

// The sources of a rendering that ended with the tone stopped: never more alive at once than
// the one playing and the one fading out, and none left.
function checkSources(what, rendered) {
  if (rendered.most > 2) failures.push(`${what}: ${rendered.most} sources alive at once, more than the one playing and the one fading out`);
  check(`${what}: sources left after the stop`, rendered.left, 0);
}

async function menuTexts(page) {
  return page.$$eval('#Bton_menu > *', (items) => items.map((e) => ({
    text: e.textContent, tip: e.title, checked: e.getAttribute('aria-checked'),
  })));
}

// Chooses an entry of the tone button's context menu by its label, with the mouse.
async function choose(page, label) {
  await page.click('#Bton', { button: 'right' });
  check(`context menu for "${label}" open`, await page.$eval('#Bton_menu', (m) => !m.hidden), true);
  const items = await page.$$('#Bton_menu [role=menuitemradio]');
  for (const item of items) {
    if ((await item.evaluate((e) => e.textContent)) === label) {
      await item.click();
      check(`context menu closed after "${label}"`, await page.$eval('#Bton_menu', (m) => m.hidden), true);
      return;
    }
  }
  failures.push(`context menu: no entry "${label}"`);
}

const title = (page) => page.$eval('#Bton', (e) => e.title);
const pressed = (page) => page.$eval('#Bton', (e) => e.getAttribute('aria-pressed'));

async function main() {
  const oracle = process.argv[2];
  const file = b.pagePath(process.argv.slice(3));
  const exact = (type, degrees, highest) => JSON.parse(execFileSync(oracle, [String(type), String(degrees), String(highest)]));

  const browser = await b.launchChromium();
  try {
    const page = await b.openPage(browser, file, 'f=1&alpha=90&n=30&harm=0&view=function&form=cos-sin&scheme=0');
    const pixels = await b.canvasPixels(page);

    // The button where the window has it in its client area, between the information line and
    // the scroll bar.
    const box = await page.$eval('#Bton', (e) => {
      const r = e.getBoundingClientRect();
      const form = document.getElementById('Form1').getBoundingClientRect();
      return [r.left - form.left, r.top - form.top, r.width, r.height].join(',');
    });
    check('Bton: left, top, width, height', box, '333,684,24,24');
    check('Bton: tooltip', await title(page), tip(false, PARTIAL_SUM, 50));
    check('Bton: not pressed', await pressed(page), 'false');

    // Toggled by a click, by T and, where the browser hands it over (it does here), Ctrl+T.
    await page.click('#Bton');
    check('click: pressed', await pressed(page), 'true');
    check('click: tooltip', await title(page), tip(true, PARTIAL_SUM, 50));
    await page.keyboard.press('t');
    check('T: released', await pressed(page), 'false');
    await page.keyboard.down('Control');
    await page.keyboard.press('t');
    check('Ctrl+T: pressed', await pressed(page), 'true');
    await page.keyboard.press('t');
    await page.keyboard.up('Control');
    check('Ctrl+T again: released', await pressed(page), 'false');
    check('Ctrl+T again: tooltip', await title(page), tip(false, PARTIAL_SUM, 50));

    // The context menu: two groups, German labels and tooltips, the choices in force checked.
    await page.click('#Bton', { button: 'right' });
    check('context menu', JSON.stringify(await menuTexts(page)), JSON.stringify([
      { text: 'Grundfrequenz', tip: '', checked: null },
      { text: '50 Hz (Netzfrequenz)', tip: 'Grundschwingung mit 50 Hz wie im Stromnetz', checked: 'true' },
      { text: '100 Hz', tip: 'Für Lautsprecher, die 50 Hz kaum wiedergeben', checked: 'false' },
      { text: '200 Hz', tip: 'Für kleine Lautsprecher, etwa in Notebooks', checked: 'false' },
      { text: '400 Hz', tip: 'Für sehr kleine Lautsprecher, etwa in Tablets und Telefonen', checked: 'false' },
      { text: 'Klang', tip: '', checked: null },
      { text: PARTIAL_SUM, tip: 'Die Harmonischen 1 … n wie im Bild, ohne Gleichanteil; still bei n = −1 und n = 0', checked: 'true' },
      { text: WAVEFORM, tip: 'Die Funktion mit allen Harmonischen unterhalb von 22 050 Hz (halbe Abtastrate), ohne Gleichanteil', checked: 'false' },
    ]));
    await page.keyboard.press('Escape');
    check('Escape closes the context menu', await page.$eval('#Bton_menu', (m) => m.hidden), true);

    // Function 1 at 90 degrees, n = 30; while it plays, the scroll bar to 30 degrees and n down
    // to 5 (25 changes at one instant); then the button stops it.
    const clicks = Array(25).fill('Bsummind_min');
    const played = await render(page, 2.6, [{ at: 1.15, alpha: 30, click: clicks }, ...holds(1.16, 1.25), { at: 2.3, click: ['Bton'] }]);
    const { x } = played;
    checkSources('26 changes at once', played);
    expectTone('F1 90° n 30, 50 Hz', x, 0.1, 50, exact(1, 90, 30), 30);
    expectTone('F1 30° n 5, 50 Hz, after the change', x, 1.25, 50, exact(1, 30, 5), 5);
    // Between the two loops a step is at most the larger of their own steps plus the change of
    // weight over the 20 ms crossfade (1/882) times their difference (at most 2 PEAK).
    const allowed = Math.max(largestStep(x, 0.1, 1.1), largestStep(x, 1.25, 2.25)) + 2 * PEAK / 882 + 1e-6;
    const step = largestStep(x, 0, 2.4);
    if (!(step <= allowed)) failures.push(`a click from the start to the stop: a step of ${step}, more than ${allowed}`);
    check('no gap while it plays (longest run of zeros)', longestZeroRun(x, 0.03, 2.3) < 20, true);
    check('silence after the stop', longestZeroRun(x, 2.35, 2.6), Math.round(2.6 * RATE) - Math.round(2.35 * RATE));
    check('button released after the stop', await pressed(page), 'false');

    // A drag from 30 to 90 degrees, a step every 4 ms, quicker than the crossfade: at most the
    // source playing and the one fading out are alive at once, the tone follows to the end of
    // the drag, and after the stop none is left.
    const drag = [];
    for (let i = 0; i <= 60; i++) drag.push({ at: 0.3 + i * 0.004, alpha: 30 + i });
    const dragged = await render(page, 2.6, [...drag, ...holds(0.55, 1.1), { at: 2.3, click: ['Bton'] }]);
    checkSources('drag', dragged);
    expectTone('F1 90° n 5, 50 Hz, after the drag', dragged.x, 1.15, 50, exact(1, 90, 5), 5);
    check('drag: no gap while it plays (longest run of zeros)', longestZeroRun(dragged.x, 0.03, 2.3) < 20, true);
    check('drag: silence after the stop', longestZeroRun(dragged.x, 2.35, 2.6), Math.round(2.6 * RATE) - Math.round(2.35 * RATE));

    // Function 2 at 60 degrees, the waveform itself at 200 Hz: every harmonic below 22 050 Hz.
    await b.goToFragment(page, 'f=2&alpha=60&n=-1&harm=0&view=function&form=cos-sin&scheme=0');
    await choose(page, '200 Hz');
    await choose(page, WAVEFORM);
    check('tooltip after the choices', await title(page), tip(false, 'Funktion selbst', 200));
    expectTone('F2 60° waveform, 200 Hz', (await render(page, 1.2)).x, 0.1, 200, exact(2, 60, 110), 110);

    // Function 1 at 0 degrees, n = 30 at 400 Hz.
    await choose(page, PARTIAL_SUM);
    await choose(page, '400 Hz');
    await b.goToFragment(page, 'f=1&alpha=0&n=30&harm=0&view=function&form=cos-sin&scheme=0');
    expectTone('F1 0° n 30, 400 Hz', (await render(page, 1.2)).x, 0.1, 400, exact(1, 0, 30), 30);

    // Nothing to hear: no harmonic at all, or nothing conducting.
    for (const fragment of ['f=1&alpha=90&n=-1', 'f=2&alpha=45&n=0', 'f=1&alpha=180&n=30']) {
      await b.goToFragment(page, fragment);
      const silent = (await render(page, 0.3)).x;
      check(`#${fragment}: silence`, longestZeroRun(silent, 0, 0.3), Math.round(0.3 * RATE));
    }

    await b.goToFragment(page, 'f=1&alpha=90&n=30&harm=0&view=function&form=cos-sin&scheme=0');
    check('the drawing area stays as it was (differing pixels)', b.differingPixels(await b.canvasPixels(page), b.PICTURE_WIDTH, pixels, b.PICTURE_WIDTH, b.PICTURE_WIDTH, b.PICTURE_HEIGHT), 0);
    checkPageErrors(page);

    // A browser without audio: the button is disabled and says why; the page works on.
    const mute = await b.openPage(browser, file, '', {
      beforeLoad: (p) => p.evaluateOnNewDocument(() => {
        delete window.AudioContext;
        delete window.webkitAudioContext;
      }),
    });
    check('no audio: disabled', await mute.$eval('#Bton', (e) => e.disabled), true);
    check('no audio: tooltip', await title(mute), NO_AUDIO);
    await mute.keyboard.press('t');
    check('no audio: T does nothing', await pressed(mute), 'false');
    await b.afterNewFrame(mute, () => mute.click('#Bsummind_plu'));
    check('no audio: n + 1 still works', (await b.fragmentOf(mute)).includes('n=0'), true);
    checkPageErrors(mute, 'page errors without audio');
  } finally {
    await browser.close();
  }
  process.exit(finish('the page plays the tone of the model'));
}

main().catch((e) => {
  for (const f of failures) console.log('FAIL: ' + f);
  console.error(e);
  process.exit(1);
});
