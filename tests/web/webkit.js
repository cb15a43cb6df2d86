// SPDX-License-Identifier: GPL-3.0-or-later
// The page in WebKit (Debian's WebKitGTK through its WebDriver, tests/web/webdriver.js), opened
// from file:// as in the other browsers: a spread of the settings of the pixel test against the
// exporter's pictures (up to the tie classes, which web_tie_check sorts out) and the English
// reference pictures pixel for pixel; the controls clicked and keyed as a user would, each
// step's fragment and picture checked; links, the bad ones opening the start state; the page's
// language from the browser's, from the fragment and from the switch. Then WebKit without
// WebAssembly's vector instructions (its JavaScript engine's own switch), as older Safaris are:
// the same pictures and controls; and without WebAssembly: the page says what it needs.
// Usage: node webkit.js WEB_TIE_CHECK [page.html]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const b = require('./browser');
const { failures, check, finish, startTieCheck } = require('./checks');
const { settings } = require('./pixel_compare');
const { launchWebKit } = require('./webdriver');

const START = 'f=2&alpha=0&n=-1&harm=0&view=function&form=cos-sin&scheme=0';
// Of the pixel test's settings every ninth: each view, form, scheme and n, at many angles.
const EVERY = 9;
const KEYS = { ArrowRight: '\uE014', ArrowLeft: '\uE012', End: '\uE010', Home: '\uE011' };

function with_(fragment, changes) {
  const s = Object.fromEntries(fragment.split('&').map((kv) => kv.split('=')));
  return Object.entries({ ...s, ...changes }).map(([k, v]) => `${k}=${v}`).join('&');
}

// In the page: waits for the first picture, or for one after frame `after`, and for the
// address to name it (the page writes it at most ten times a second); the fragment.
async function drawn(after) {
  const frame = () => Number(document.body.dataset.frame || 0);
  const until = Date.now() + 20000;
  while (document.body.dataset.ready !== '1' || frame() <= after || location.hash.slice(1) !== document.body.dataset.fragment) {
    if (Date.now() > until) throw new Error(`no new picture after frame ${after}`);
    await new Promise((r) => setTimeout(r, 10));
  }
  return location.hash.slice(1);
}

function texts() {
  return {
    lang: document.documentElement.lang,
    Bfkt: document.getElementById('Bfkt').textContent,
    Bende: document.getElementById('Bende').textContent,
    errors: window.kalderinoErrors || [],
  };
}

// The page's errors, kept from its start on.
function keepErrors() {
  window.kalderinoErrors = [];
  window.addEventListener('error', (e) => window.kalderinoErrors.push(String(e.message)));
}

async function main() {
  const checker = process.argv[2];
  const file = b.pagePath(process.argv.slice(3));
  const artifacts = fs.mkdtempSync(path.join(os.tmpdir(), 'kalderino-webkit-'));
  const tieCheck = startTieCheck(checker, artifacts);
  const frameOf = (w) => w.run(() => Number(document.body.dataset.frame || 0));
  const pixelsOf = async (w) => zlib.inflateSync(Buffer.from(await w.run(b.deflatedCanvas), 'base64'));
  // Goes to a fragment as a link does and waits for its picture: the fragment shown.
  const goTo = async (w, fragment) => {
    const before = await frameOf(w);
    await w.run((f) => { location.hash = f; }, fragment);
    return w.run(drawn, before);
  };

  // In the C locale WebKit's language is "C", which the program does not speak: German.
  const w = await launchWebKit({ LANG: 'C.UTF-8', LANGUAGE: null, LC_ALL: null, LC_MESSAGES: null });
  try {
    console.log(`WebKit ${w.version}`);
    await w.go(b.pageUrl(file));
    await w.run(keepErrors);
    check('start: fragment', await w.run(drawn, 0), START);
    check('start: language', (await w.run(texts)).lang, 'de');
    const start = await pixelsOf(w);
    await tieCheck.send(START, start);

    const list = settings().filter((s, i) => i % EVERY === 0);
    for (const s of list) {
      check(`#${s}: the page's fragment`, await goTo(w, s), s);
      await tieCheck.send(s, await pixelsOf(w));
    }
    console.log(`${list.length} settings compared with the exporter's pictures`);

    // Controls as a user works them; after each the fragment and the picture.
    await goTo(w, START);
    let state = START;
    const click = (id) => () => w.click(`#${id}`);
    const key = (k) => () => w.keys('#SB_alpha', KEYS[k]);
    const steps = [
      ['-->', click('Bfktnr_vor'), { f: 1 }],
      ['n + 1', click('Bsummind_plu'), { n: 0 }],
      ['n + 1', click('Bsummind_plu'), { n: 1 }],
      ['ja', click('Reinzel_0'), { harm: 1 }],
      ['arrow right', key('ArrowRight'), { alpha: 1 }],
      ['arrow left', key('ArrowLeft'), { alpha: 0 }],
      ['end', key('End'), { alpha: 180 }],
      ['home', key('Home'), { alpha: 0 }],
      ['scheme 1', click('Rbunt_1'), { scheme: 1 }],
      ['spectrum', click('Bspek'), { view: 'spectrum', form: 'cos-sin' }],
      ['| A | , phi', click('Bre_phi'), { form: 'amplitude-phase' }],
      ['Re + j Im', click('Bko_re'), { form: 're-im' }],
      ['| c | , PHI', click('Bko_phi'), { form: 'magnitude-phase' }],
      ['even/odd', click('Bger_unger'), { view: 'even-odd' }],
      ['function view', click('Bfkt'), { view: 'function' }],
      ['<--', click('Bfktnr_zur'), { f: 2 }],
    ];
    for (const [what, action, changes] of steps) {
      const before = await frameOf(w);
      await action();
      state = with_(state, changes);
      check(`${what}: fragment`, await w.run(drawn, before), state);
      check(`${what}: SB_alpha`, await w.run(() => document.getElementById('SB_alpha').value), /alpha=(\d+)/.exec(state)[1]);
      await tieCheck.send(state, await pixelsOf(w));
    }

    // A link that cannot be read opens the start state, pixel for pixel.
    for (const bad of ['f=3&alpha=0', 'f=1&alpha=500&n=30']) {
      check(`#${bad}: fragment`, await goTo(w, bad), START);
      check(`#${bad}: pixels differing from the start picture`, b.differingPixels(await pixelsOf(w), b.PICTURE_WIDTH, start, b.PICTURE_WIDTH, b.PICTURE_WIDTH, b.PICTURE_HEIGHT), 0);
    }

    // The English reference pictures, in a page that its fragment puts in English.
    const folder = path.join(__dirname, '..', 'goldens', 'en');
    for (const name of fs.readdirSync(folder).filter((f) => f.endsWith('.png'))) {
      const fragment = `${name.slice(0, -'.png'.length).replace(/,/g, '&')}&lang=en`;
      await w.go(b.pageUrl(file, fragment));
      check(`${name}: fragment`, await w.run(drawn, 0), fragment);
      check(`${name}: language`, (await w.run(texts)).lang, 'en');
      const reference = b.decodePng(fs.readFileSync(path.join(folder, name)));
      check(`${name}: pixels differing from the page's`, b.differingPixels(await pixelsOf(w), b.PICTURE_WIDTH, reference.rgba, reference.width, reference.width, reference.height), 0);
    }
    // The switch below the window: back to German, the setting kept.
    const english = `${START}&lang=en`;
    await w.go(b.pageUrl(file, english));
    await w.run(drawn, 0);
    check('English: Bende', (await w.run(texts)).Bende, 'Quit the   KALDERINO   program');
    await w.run(() => {
      const choice = document.getElementById('Sprache');
      choice.value = 'de';
      choice.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await w.run(async () => {
      const until = Date.now() + 20000;
      while (document.documentElement.lang !== 'de' || document.body.dataset.ready !== '1') {
        if (Date.now() > until) throw new Error('the page did not come back in German');
        await new Promise((r) => setTimeout(r, 20));
      }
    });
    check('switched to German: fragment', await w.run(drawn, 0), `${START}&lang=de`);
    check('switched to German: Bende', (await w.run(texts)).Bende, 'Programm   KALDERINO   beenden');
    check('page errors', (await w.run(texts)).errors.join('; '), '');
  } finally {
    await w.close();
  }

  // A browser that speaks English.
  const e = await launchWebKit({ LANG: 'en_US.UTF-8', LANGUAGE: null, LC_ALL: null, LC_MESSAGES: null });
  try {
    await e.go(b.pageUrl(file, START));
    await e.run(drawn, 0);
    const t = await e.run(texts);
    check('English browser: language', t.lang, 'en');
    check('English browser: Bfkt', t.Bfkt, 'Plot of the periodic function  F2 ( phi )');
  } finally {
    await e.close();
  }

  // Without the vector instructions: every thirtieth setting and a control.
  const plain = await launchWebKit({ LANG: 'C.UTF-8', JSC_useWasmSIMD: 'false' });
  try {
    await plain.go(b.pageUrl(file));
    check('without vector instructions: start', await plain.run(drawn, 0), START);
    for (const s of settings().filter((s, i) => i % 30 === 0)) {
      check(`without vector instructions, #${s}: fragment`, await goTo(plain, s), s);
      await tieCheck.send(s, await pixelsOf(plain));
    }
    const before = await frameOf(plain);
    await plain.click('#Bspek');
    const spectrum = await plain.run(drawn, before);
    check('without vector instructions: spectrum', /view=spectrum/.test(spectrum), true);
    await tieCheck.send(spectrum, await pixelsOf(plain));
  } finally {
    await plain.close();
  }

  // Without WebAssembly the sentence covers the page.
  const none = await launchWebKit({ LANG: 'C.UTF-8', JSC_useWasm: 'false' });
  try {
    await none.go(b.pageUrl(file));
    const said = await none.run(async () => {
      const e = document.getElementById('Ohne');
      const until = Date.now() + 10000;
      while (e.hidden && Date.now() < until) await new Promise((r) => setTimeout(r, 20));
      const box = e.getBoundingClientRect();
      return box.width >= innerWidth && box.height >= innerHeight ? e.textContent.replace(/\s+/g, ' ') : 'not covering the page';
    });
    check('without WebAssembly: the sentence', said.startsWith('Diese Seite braucht JavaScript und WebAssembly') && said.includes('This page needs'), true);
  } finally {
    await none.close();
  }

  if ((await tieCheck.end()) !== 0) failures.push('differences beyond the tie classes (above)');
  const status = finish('WebKit: the pictures, controls, links and languages as in the other browsers');
  if (status === 0) fs.rmSync(artifacts, { recursive: true, force: true });
  else console.log(`pictures of the unexplained differences: ${artifacts}`);
  process.exit(status);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
