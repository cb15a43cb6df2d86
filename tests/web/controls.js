// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the page pressed as a user would, from a page opened from file://: after
// each step the fragment, the information line, the caption of Bfkt and the function caption
// are checked, and the drawing area goes to web_tie_check against the exporter's picture of the
// state the fragment names. Then links: a fragment opens its state, a bad one the start state.
// One picture is also compared with a PNG of the real kalderino-export. Without scripts the page
// says what it needs.
// Usage: node controls.js WEB_TIE_CHECK KALDERINO_EXPORT [page.html]
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const b = require('./browser');
const { failures, check, checkPageErrors, finish, startTieCheck } = require('./checks');

const START = 'f=2&alpha=0&n=-1&harm=0&view=function&form=cos-sin&scheme=0';
// What the page says where it cannot draw: without scripts, or without WebAssembly.
const NO_PAGE = 'Diese Seite braucht JavaScript und WebAssembly: bitte JavaScript einschalten oder die Seite ' +
  'in einem aktuellen Browser öffnen.This page needs JavaScript and WebAssembly: please switch JavaScript on ' +
  'or open the page in a current browser.';

function info(f, p) {
  return f === 1 ? ` STROMFLUSS VON   ${p} ° ...  180°` : ` STROMFLUSS VON   ${p} ° ...  180°  UND VON   ${p + 180}° ...   360°`;
}

function parse(fragment) {
  return Object.fromEntries(fragment.split('&').map((kv) => kv.split('=')));
}

function with_(fragment, changes) {
  return Object.entries({ ...parse(fragment), ...changes }).map(([k, v]) => `${k}=${v}`).join('&');
}

// The exporter's arguments for a link, from the fields of a setting that the program states.
async function exporterOf(exporter) {
  const { settingFields, settingArguments } = await import(url.pathToFileURL(path.join(__dirname, '..', '..', 'tools', 'setting_arguments.mjs')).href);
  const fields = await settingFields(exporter);
  return { path: exporter, options: (fragment, keys) => settingArguments(fields, fragment, keys) };
}

// The caption of the function view as the exporter's numbers give its parts.
function caption(exporter, fragment) {
  const s = parse(fragment);
  const n = JSON.parse(execFileSync(exporter.path, ['numbers', ...exporter.options(fragment, ['f', 'alpha', 'n'])]));
  const k = Number(s.alpha) === 180 ? ' ,   k  ENTFÄLLT  ,    ' : ` ,   ${n.k_text} ,    `;
  return `                F${s.f} ( phi ) : ${n.titel}${k}${n.eff_text}`;
}

// Waits until the page has drawn nothing new for a while (a drag fires many events).
async function settled(page) {
  for (;;) {
    const before = await b.frame(page);
    await new Promise((r) => setTimeout(r, 300));
    if ((await b.frame(page)) === before) return;
  }
}

async function text(page, id) {
  return page.$eval(`#${id}`, (e) => e.textContent);
}

// Every control of the window's table of controls, which the page takes from the compiled code,
// stands in the page's client area where the table puts it (places relative to the parent's
// outer corner), with the table's size, caption, tooltip and spoken name, and the page's own
// controls of the table, which have no place there, with their texts; the page's stage, which
// holds the client area and the page's own controls, holds no control that the table leaves
// out.
async function checkAgainstTable(page) {
  const { table, shown, strays } = await page.evaluate(() => {
    const table = window.kalderinoControls;
    const shown = {};
    const form = document.getElementById('Form1').getBoundingClientRect();
    for (const c of table) {
      const e = document.getElementById(c.id);
      if (!e) continue;
      const r = e.getBoundingClientRect();
      const holder = c.kind === 'radio_item' ? e.parentElement : e;
      const caption = c.kind.endsWith('panel') ? e.querySelector(':scope > span') : holder;
      shown[c.id] = {
        box: [r.left - form.left, r.top - form.top, r.width, r.height],
        caption: caption ? caption.textContent : '',
        tooltip: [e.title, holder.title],
        spokenName: e.getAttribute('aria-label') || '',
      };
    }
    const ids = new Set(table.map((c) => c.id));
    // The coefficient table as text stands in the panel too, and the panel's heading, and the
    // client area has the touch layout's place for the picture beside it; they are no controls.
    const strays = [...document.querySelectorAll('#stage [id]')].map((e) => e.id).filter((id) => !['Form1', 'picture_area', 'Zahlen', 'Bedienung_heading'].includes(id) && !ids.has(id));
    return { table, shown, strays };
  });
  check('controls in the table', table.length > 40, true);
  check('page controls that the table leaves out', strays.join(' '), '');
  const origin = {};
  for (const c of table) {
    const e = shown[c.id];
    if (!e) {
      failures.push(`${c.id}: not in the page`);
      continue;
    }
    const [px, py] = c.parent === 'Form1' ? [0, 0] : origin[c.parent] || [];
    origin[c.id] = [px + c.x, py + c.y];
    if (c.kind !== 'radio_item' && !c.pageOnly) {
      check(`${c.id}: left, top`, e.box.slice(0, 2).join(','), origin[c.id].join(','));
      if (c.width) check(`${c.id}: width, height`, e.box.slice(2).join(','), `${c.width},${c.height}`);
    }
    if (c.caption) check(`${c.id}: caption`, e.caption, c.caption);
    if (c.kind !== 'tone_button') check(`${c.id}: tooltip`, e.tooltip.join('|'), `${c.tooltip}|${c.tooltip}`);
    // The function buttons add the function they show and the one shown.
    const spoken = e.spokenName.startsWith(`${c.spokenName}, `) ? c.spokenName : e.spokenName;
    check(`${c.id}: spoken name`, spoken, c.spokenName);
  }
}

// What the page says in its language: its own texts, the window's captions and the switch.
function pageTexts() {
  const choice = document.getElementById('Sprache');
  return {
    lang: document.documentElement.lang,
    title: document.title,
    Bfkt: document.getElementById('Bfkt').textContent,
    L_Info: document.getElementById('L_Info').textContent,
    Bhardcopy_png: document.getElementById('Bhardcopy_png').textContent,
    Bkopieren: document.getElementById('Bkopieren').textContent,
    // German and English among the languages, each under its own name; a further language's
    // file adds its own.
    switch: `${choice.getAttribute('aria-label')}: ${[...choice.options].map((o) => `${o.value} ${o.text}`).filter((o) => ['de Deutsch', 'en English'].includes(o)).join(', ')}; ${choice.value}`,
  };
}

const GERMAN = {
  lang: 'de',
  // document.title reads the blanks of the window's title as one.
  title: 'PROGRAMM KALDERINO Das KALDERINO-Team Version 06.01 Stand 06.09.15',
  Bfkt: 'Darstellung der periodischen Funktion  F1 ( phi )',
  L_Info: info(1, 40),
  Bhardcopy_png: 'Anzeige als PNG-Datei abspeichern',
  Bkopieren: 'Zahlen als Text kopieren',
  switch: 'Sprache: de Deutsch, en English; de',
};
const ENGLISH = {
  lang: 'en',
  title: 'PROGRAM KALDERINO The KALDERINO team Version 06.01 As of 06.09.15',
  Bfkt: 'Plot of the periodic function  F1 ( phi )',
  L_Info: ' CONDUCTION FROM   40 ° ...  180°',
  Bhardcopy_png: 'Save the display as a PNG file',
  Bkopieren: 'Copy the numbers as text',
  switch: 'Language: de Deutsch, en English; en',
};

async function checkTexts(page, what, expected) {
  const shown = await page.evaluate(pageTexts);
  for (const [key, value] of Object.entries(expected)) check(`${what}: ${key}`, shown[key], value);
}

// The page speaks the first of the browser's languages that the program speaks, German where
// it speaks none, or the language the fragment names, which a link then keeps; the switch below
// the window writes it there and keeps the setting. The decimal separator of the phase column
// stays the browser's in either language.
async function checkLanguages(file, sendPixels) {
  const phases = 'f=1&alpha=40&n=30&harm=0&view=spectrum&form=amplitude-phase&scheme=0';
  // Fifty languages the program does not speak, 300 bytes joined, as a browser keeps every
  // language a user adds.
  const many = 'af-ZA,sq-AL,am-ET,ar-EG,hy-AM,az-AZ,eu-ES,be-BY,bn-BD,bs-BA,bg-BG,ca-ES,zh-CN,zh-TW,' +
    'hr-HR,cs-CZ,da-DK,nl-NL,et-EE,fil-PH,fi-FI,fr-FR,gl-ES,ka-GE,el-GR,gu-IN,he-IL,hi-IN,hu-HU,is-IS,' +
    'id-ID,ga-IE,it-IT,ja-JP,kn-IN,kk-KZ,km-KH,ko-KR,ky-KG,lo-LA,lv-LV,lt-LT,mk-MK,ms-MY,ml-IN,mt-MT,' +
    'mr-IN,mn-MN,ne-NP,nb-NO';
  const cases = [
    // [browser's languages, fragment opened, texts, fragment kept, decimal separator]
    ['en-US', phases, ENGLISH, phases, '.'],
    ['fr-FR,en-US', phases, ENGLISH, phases, ','],
    ['fr-FR', phases, GERMAN, phases, ','],
    ['de-CH', `${phases}&lang=en`, ENGLISH, `${phases}&lang=en`, '.'],
    ['en-GB,en', `lang=de&${phases}`, GERMAN, `${phases}&lang=de`, '.'],
    // A language it does not speak is left out of the fragment.
    ['en-US', `${phases}&lang=fr`, ENGLISH, phases, '.'],
    // Any number of languages, the one it speaks last of all.
    [`${many},en-US`, phases, ENGLISH, phases, ','],
    [`en-US,${many}`, `${phases}&lang=en`, ENGLISH, `${phases}&lang=en`, '.'],
    [`${many},de-DE`, `${phases}&lang=en`, ENGLISH, `${phases}&lang=en`, ','],
    // The language as the link spells it, or several, is written back as its code.
    ['de-CH', `${phases}&lang=EN`, ENGLISH, `${phases}&lang=en`, '.'],
    ['de-CH', `${phases}&lang=en,de`, ENGLISH, `${phases}&lang=en`, '.'],
    ['en-US', `${phases}&lang=fr-CH,de_AT`, GERMAN, `${phases}&lang=de`, '.'],
    // Arabic and Persian write U+066B, which the shared letters hold as the desktop draws it.
    ['ar-EG', phases, GERMAN, phases, '\u066B'],
    ['fa-IR', phases, GERMAN, phases, '\u066B'],
  ];
  for (const [languages, opened, texts, kept, separator] of cases) {
    const what = `${languages.length > 40 ? `${languages.slice(0, 12)}... (${languages.split(',').length} languages)` : languages} browser at #...${opened.slice(phases.length)}`;
    const browser = await b.launchChromium({ lang: languages });
    try {
      let loads = 0;
      // Chromium hands over ten languages at most; the page gets them all, as from Firefox.
      const p = await b.openPage(browser, file, opened, {
        beforeLoad: async (page) => {
          page.on('load', () => loads++);
          await page.evaluateOnNewDocument((list) => {
            Object.defineProperty(navigator, 'languages', { get: () => list.split(',') });
          }, languages);
        },
      });
      await checkTexts(p, what, texts);
      check(`${what}: fragment`, await b.fragmentOf(p), kept);
      await new Promise((resolve) => setTimeout(resolve, 500));
      check(`${what}: loads`, loads, 1);
      await sendPixels(p, `${phases}&lang=${texts.lang}&sep=${separator}`);
      checkPageErrors(p, what);
    } finally {
      await browser.close();
    }
  }

  const browser = await b.launchChromium();
  try {
    let loads = 0;
    const p = await b.openPage(browser, file, phases, { beforeLoad: (page) => page.on('load', () => loads++) });
    await checkTexts(p, 'German browser', GERMAN);
    // Each switch starts the page anew once.
    const switchTo = async (code) => {
      const before = loads;
      await p.select('#Sprache', code);
      await p.waitForFunction((c) => document.documentElement.lang === c && document.body.dataset.ready === '1', { timeout: 20000 }, code);
      await new Promise((resolve) => setTimeout(resolve, 500));
      check(`switched to ${code}: loads`, loads - before, 1);
    };
    await switchTo('en');
    await checkTexts(p, 'switched to English', ENGLISH);
    await checkAgainstTable(p);
    check('switched to English: fragment', await b.fragmentOf(p), `${phases}&lang=en`);
    await sendPixels(p, `${phases}&lang=en`);
    // The language stays while the setting changes.
    await b.afterNewFrame(p, () => p.click('#Bre_cos'));
    const cosSin = with_(phases, { form: 'cos-sin' });
    check('English, cos / sin: fragment', await b.fragmentOf(p), `${cosSin}&lang=en`);
    // A link to the language on screen, spelt otherwise, takes no new start and is written
    // back as its code.
    for (const spelt of ['EN', 'en-GB,de', 'xx,en']) {
      const before = loads;
      await b.goToFragment(p, `${cosSin}&lang=${spelt}`);
      check(`English, link with lang=${spelt}: fragment`, await b.fragmentOf(p), `${cosSin}&lang=en`);
      check(`English, link with lang=${spelt}: loads`, loads - before, 0);
    }
    await switchTo('de');
    await checkTexts(p, 'switched back to German', GERMAN);
    check('switched back to German: fragment', await b.fragmentOf(p), `${cosSin}&lang=de`);
    await sendPixels(p, cosSin);
    // A link to another language, spelt otherwise, starts the page anew in it once.
    const before = loads;
    await p.evaluate((f) => { location.hash = f; }, `${cosSin}&lang=EN`);
    await p.waitForFunction(() => document.documentElement.lang === 'en' && document.body.dataset.ready === '1', { timeout: 20000 });
    await new Promise((resolve) => setTimeout(resolve, 500));
    check('German, link with lang=EN: loads', loads - before, 1);
    check('German, link with lang=EN: fragment', await b.fragmentOf(p), `${cosSin}&lang=en`);
    checkPageErrors(p, 'switch');
  } finally {
    await browser.close();
  }
}

async function main() {
  const [checker, exporterPath] = process.argv.slice(2, 4);
  const exporter = await exporterOf(exporterPath);
  const file = b.pagePath(process.argv.slice(4));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kalderino-controls-'));
  const tieCheck = startTieCheck(checker, work);
  const sendPixels = async (page, fragment) => tieCheck.send(fragment, await b.canvasPixels(page));

  const browser = await b.launchChromium();
  try {
    const page = await b.openPage(browser, file);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work });

    await checkAgainstTable(page);

    // The start picture goes to the tie check with the others (its sample on 180 degrees may
    // fall either way); the bad links below must give it back pixel for pixel.
    const start = await b.canvasPixels(page);
    await sendPixels(page, START);
    check('start: L_Info', await text(page, 'L_Info'), info(2, 0));
    check('start: Bfkt', await text(page, 'Bfkt'), 'Darstellung der periodischen Funktion  F2 ( phi )');
    check('start: L_Fkt_text', await text(page, 'L_Fkt_text'), caption(exporter, START));
    check('start: Bende', await text(page, 'Bende'), 'Programm   KALDERINO   beenden');

    const click = (id) => () => page.click(`#${id}`);
    const key = (k) => async () => {
      await page.focus('#SB_alpha');
      await page.keyboard.press(k);
    };
    // [what, action, expected fragment, expected Bfkt suffix or null]
    let state = START;
    const steps = [
      ['-->', click('Bfktnr_vor'), () => with_(state, { f: 1 }), 'F1 ( phi )'],
      ['n + 1', click('Bsummind_plu'), () => with_(state, { n: 0 })],
      ['n + 1', click('Bsummind_plu'), () => with_(state, { n: 1 })],
      ['ja', click('Reinzel_0'), () => with_(state, { harm: 1 })],
      ['arrow right', key('ArrowRight'), () => with_(state, { alpha: 1 })],
      ['arrow right', key('ArrowRight'), () => with_(state, { alpha: 2 })],
      ['arrow left', key('ArrowLeft'), () => with_(state, { alpha: 1 })],
      ['<--', click('Bfktnr_zur'), () => with_(state, { f: 2 }), 'F2 ( t )'],
      ['<--', click('Bfktnr_zur'), () => with_(state, { f: 1 }), 'F1 ( t )'],
      ['n - 1', click('Bsummind_min'), () => with_(state, { n: 0 })],
      ['nein', click('Reinzel_1'), () => with_(state, { harm: 0 })],
      ['scheme 1', click('Rbunt_1'), () => with_(state, { scheme: 1 })],
      ['spectrum', click('Bspek'), () => with_(state, { view: 'spectrum', form: 'cos-sin' })],
      ['| A | , phi', click('Bre_phi'), () => with_(state, { form: 'amplitude-phase' })],
      ['Re + j Im', click('Bko_re'), () => with_(state, { form: 're-im' })],
      ['| c | , PHI', click('Bko_phi'), () => with_(state, { form: 'magnitude-phase' })],
      // The scroll bar redraws the view last chosen, in its form.
      ['arrow right in the spectrum', key('ArrowRight'), () => with_(state, { alpha: 2 })],
      // n + 1 draws the function view, and the fragment says so; the next scroll-bar step
      // brings the spectrum back, since that is still the view last chosen.
      ['n + 1 in the spectrum', click('Bsummind_plu'), () => with_(state, { n: 1, view: 'function' })],
      ['arrow right after n + 1', key('ArrowRight'), () => with_(state, { alpha: 3, view: 'spectrum' })],
      ['cos / sin', click('Bre_cos'), () => with_(state, { form: 'cos-sin' })],
      ['scheme 2', click('Rbunt_2'), () => with_(state, { scheme: 2, view: 'function' })],
      ['even/odd', click('Bger_unger'), () => with_(state, { view: 'even-odd' })],
      ['arrow right in even/odd', key('ArrowRight'), () => with_(state, { alpha: 4 })],
      ['scheme 0', click('Rbunt_0'), () => with_(state, { scheme: 0, view: 'function' })],
      ['function view', click('Bfkt'), () => with_(state, { view: 'function' })],
      ['-->', click('Bfktnr_vor'), () => with_(state, { f: 2 }), 'F2 ( phi )'],
      ['n - 1', click('Bsummind_min'), () => with_(state, { n: 0 })],
      ['n - 1', click('Bsummind_min'), () => with_(state, { n: -1 })],
      ['n - 1 at -1', click('Bsummind_min'), () => with_(state, { n: -1 })],
      ['end key', key('End'), () => with_(state, { alpha: 180 })],
      ['arrow right at 180', key('ArrowRight'), null],
      ['home key', key('Home'), () => with_(state, { alpha: 0 })],
      ['arrow right', key('ArrowRight'), () => with_(state, { alpha: 1 })],
      ['arrow right', key('ArrowRight'), () => with_(state, { alpha: 2 })],
    ];
    let bfkt = 'F2 ( phi )';
    for (const [what, action, expected, suffix] of steps) {
      if (!expected) {
        // At an end the scroll bar does not move: nothing to redraw, and nothing may break.
        await action();
        check(`${what}: fragment`, await b.fragmentOf(page), state);
        continue;
      }
      const want = expected();
      await b.afterNewFrame(page, action);
      const shown = await b.fragmentOf(page);
      check(`${what}: fragment`, shown, want);
      state = want;
      const s = parse(state);
      if (suffix) bfkt = suffix;
      check(`${what}: L_Info`, await text(page, 'L_Info'), info(Number(s.f), Number(s.alpha)));
      check(`${what}: Bfkt`, await text(page, 'Bfkt'), `Darstellung der periodischen Funktion  ${bfkt}`);
      check(`${what}: L_Fkt_text`, await text(page, 'L_Fkt_text'), caption(exporter, state));
      check(`${what}: SB_alpha`, await page.$eval('#SB_alpha', (e) => Number(e.value)), Number(s.alpha));
      await sendPixels(page, state);
    }

    // The mouse wheel over the scroll bar moves it by one degree.
    await page.hover('#SB_alpha');
    await b.afterNewFrame(page, () => page.mouse.wheel({ deltaY: 100 }));
    const wheeled = Number(parse(await b.fragmentOf(page)).alpha);
    check('wheel: one degree', Math.abs(wheeled - Number(parse(state).alpha)), 1);
    state = await b.fragmentOf(page);
    await sendPixels(page, state);

    // Dragging the scroll bar's handle with the mouse.
    const box = await (await page.$('#SB_alpha')).boundingBox();
    await page.mouse.move(box.x + 4, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 5 });
    await page.mouse.up();
    await settled(page);
    const dragged = Number(parse(await b.fragmentOf(page)).alpha);
    if (!(dragged > 45 && dragged < 135)) failures.push(`drag to the middle of the scroll bar: alpha ${dragged}`);
    state = await b.fragmentOf(page);
    await sendPixels(page, state);

    // Twenty steps at once, faster than the page writes the address: it ends on the last one.
    await page.evaluate(() => {
      const bar = document.getElementById('SB_alpha');
      for (let i = 0; i < 20; i++) {
        bar.value = String(Number(bar.value) + 1);
        bar.dispatchEvent(new Event('input', { bubbles: true }));
      }
    });
    state = with_(state, { alpha: dragged + 20 });
    check('twenty quick steps: fragment', await b.fragmentOf(page), state);
    await sendPixels(page, state);

    // The snapshot: an uncompressed 24-bit bitmap of the drawing area, the canvas's pixels.
    await page.click('#Bhardcopy');
    const bmpFile = path.join(work, 'KALDERINO01.BMP');
    for (let i = 0; i < 100 && !fs.existsSync(bmpFile); i++) await new Promise((r) => setTimeout(r, 100));
    const bmp = fs.existsSync(bmpFile) ? fs.readFileSync(bmpFile) : Buffer.alloc(0);
    const pixelBytes = ((b.PICTURE_WIDTH * 3 + 3) & ~3) * b.PICTURE_HEIGHT;
    if (bmp.length < 54 + pixelBytes) {
      failures.push(`Bhardcopy: KALDERINO01.BMP missing or too short (${bmp.length} bytes)`);
    } else {
      check('BMP signature', bmp.toString('latin1', 0, 2), 'BM');
      check('BMP width', bmp.readInt32LE(18), b.PICTURE_WIDTH);
      check('BMP height (bottom-up)', bmp.readInt32LE(22), b.PICTURE_HEIGHT);
      check('BMP bits per pixel', bmp.readUInt16LE(28), 24);
      check('BMP compression', bmp.readUInt32LE(30), 0);
      const canvas = await b.canvasPixels(page);
      const offset = bmp.readUInt32LE(10);
      const stride = (b.PICTURE_WIDTH * 3 + 3) & ~3;
      const rgba = Buffer.alloc(canvas.length);
      for (let y = 0; y < b.PICTURE_HEIGHT; y++) {
        for (let x = 0; x < b.PICTURE_WIDTH; x++) {
          const s = offset + (b.PICTURE_HEIGHT - 1 - y) * stride + 3 * x;
          const d = 4 * (y * b.PICTURE_WIDTH + x);
          rgba[d] = bmp[s + 2];
          rgba[d + 1] = bmp[s + 1];
          rgba[d + 2] = bmp[s];
        }
      }
      check('BMP pixels differing from the canvas', b.differingPixels(rgba, b.PICTURE_WIDTH, canvas, b.PICTURE_WIDTH, b.PICTURE_WIDTH, b.PICTURE_HEIGHT), 0);
    }
    await page.click('#Bhardcopy_png');
    let pngName;
    for (let i = 0; i < 100 && !pngName; i++) {
      pngName = fs.readdirSync(work).find((f) => /^KALDERINO01.*\.png$/i.test(f) && !f.endsWith('.crdownload'));
      if (!pngName) await new Promise((r) => setTimeout(r, 100));
    }
    if (!pngName) {
      failures.push('Bhardcopy_png: no PNG downloaded');
    } else {
      const shot = b.decodePng(fs.readFileSync(path.join(work, pngName)));
      check('PNG size', `${shot.width}x${shot.height}`, `${b.PICTURE_WIDTH}x${b.PICTURE_HEIGHT}`);
      check('PNG pixels differing from the canvas', b.differingPixels(shot.rgba, shot.width, await b.canvasPixels(page), b.PICTURE_WIDTH, b.PICTURE_WIDTH, b.PICTURE_HEIGHT), 0);
    }
    check('snapshot: the state stays', await b.fragmentOf(page), state);

    // Bende: the browser does not let a page close itself; the page must stay usable.
    await page.click('#Bende');
    await b.afterNewFrame(page, click('Bsummind_plu'));
    state = with_(state, { n: Number(parse(state).n) + 1, view: 'function' });
    check('after Bende: fragment', await b.fragmentOf(page), state);

    // Links: a fragment opens its state, also when it comes while the page is open, with the
    // keys in another order and some left out (they take their start values).
    const linked = 'f=1&alpha=77&n=12&harm=1&view=spectrum&form=magnitude-phase&scheme=1';
    const opened = await b.openPage(browser, file, linked);
    check('opened link: fragment', await b.fragmentOf(opened), linked);
    check('opened link: L_Info', await text(opened, 'L_Info'), info(1, 77));
    // A setting without ties, pixel for pixel as the real exporter's PNG.
    const png = path.join(work, 'linked.png');
    execFileSync(exporter.path, ['picture', ...exporter.options(linked), '--output', png]);
    const native = b.decodePng(fs.readFileSync(png));
    check('opened link: pixels differing from kalderino-export picture', b.differingPixels(await b.canvasPixels(opened), b.PICTURE_WIDTH, native.rgba, native.width, native.width, native.height), 0);
    await sendPixels(opened, linked);
    await b.afterNewFrame(opened, () => opened.evaluate(() => { location.hash = 'scheme=2&alpha=33&view=even-odd'; }));
    const partial = 'f=2&alpha=33&n=-1&harm=0&view=even-odd&form=cos-sin&scheme=2';
    const shownPartial = await b.fragmentOf(opened);
    check('partial link: fragment', shownPartial, partial);
    await sendPixels(opened, partial);

    // Bad links open the start state, and the page goes on working: a value out of range or
    // unreadable, an unknown or repeated key, a NUL anywhere, and an address longer than any
    // setting needs (the 1.4 million characters once overran the compiled code's stack).
    const long = 'f=1&alpha=' + '0'.repeat(1400000) + '9';
    const badLinks = [
      ...['f=3', 'alpha=181', 'n=31', 'n=-2', 'harm=2', 'view=table', 'form=polar', 'scheme=3',
        'colour=1', 'alpha=90x', 'alpha=', '%E0%A4%A', 'n', 'f=1.5', 'f=2'].map((bad) => [`#...&${bad}`, 'f=1&alpha=50&n=3&' + bad]),
      ['#alpha=90%00&alpha=1', 'alpha=90%00&alpha=1'],
      ['#f=1%00garbage', 'f=1%00garbage'],
      ['#f=1%00', 'f=1%00'],
      ['#%00', '%00'],
      ['#f=1 and 300 empty parts', 'f=1' + '&'.repeat(300)],
      ['#f=1&alpha= and 1.4 million digits', long],
    ];
    for (const [what, fragment] of badLinks) {
      const p = await b.openPage(browser, file, fragment);
      check(`bad link ${what}: fragment`, [START, ''].includes(await b.fragmentOf(p)) ? 'start' : await b.fragmentOf(p), 'start');
      check(`bad link ${what}: L_Info`, await text(p, 'L_Info'), info(2, 0));
      const pixels = await b.canvasPixels(p);
      check(`bad link ${what}: pixels differing from the start picture`, b.differingPixels(pixels, b.PICTURE_WIDTH, start, b.PICTURE_WIDTH, b.PICTURE_WIDTH, b.PICTURE_HEIGHT), 0);
      await b.afterNewFrame(p, () => p.click('#Bsummind_plu'));
      check(`bad link ${what}: n + 1 afterwards`, await b.fragmentOf(p), with_(START, { n: 0 }));
      checkPageErrors(p, `bad link ${what}`);
      await p.close();
    }
    // Bad fragments arriving while the page is open.
    for (const [what, fragment] of [['#f=1&alpha=500', 'f=1&alpha=500'], ['#f=1%00', 'f=1%00'], ['of 1.4 million characters', long]]) {
      await b.afterNewFrame(opened, () => opened.evaluate((f) => { location.hash = f; }, fragment));
      check(`bad hash change ${what}: L_Info`, await text(opened, 'L_Info'), info(2, 0));
      check(`bad hash change ${what}: state`, [START, ''].includes(await b.fragmentOf(opened)), true);
      await b.goToFragment(opened, partial);
    }

    // German browsers show the phase column with a decimal comma, as the desktop under German
    // settings does.
    const de = await b.launchChromium({ lang: 'de-DE' });
    try {
      const phases = 'f=1&alpha=40&n=30&harm=0&view=spectrum&form=amplitude-phase&scheme=0';
      const p = await b.openPage(de, file, phases);
      await sendPixels(p, phases + '&sep=,');
    } finally {
      await de.close();
    }
    await checkLanguages(file, sendPixels);

    // With scripts off the page says in both languages what it needs, over the empty page.
    const off = await browser.newPage();
    await off.setJavaScriptEnabled(false);
    await off.goto(b.pageUrl(file), { waitUntil: 'load' });
    check('without scripts: the sentence', await off.$eval('#Ohne', (e) => {
      const box = e.getBoundingClientRect();
      return box.width >= innerWidth && box.height >= innerHeight ? e.textContent.replace(/\s+/g, ' ') : 'not covering the page';
    }), NO_PAGE);
    await off.close();

    for (const p of [page, opened]) checkPageErrors(p);
  } finally {
    await browser.close();
  }
  if ((await tieCheck.end()) !== 0) failures.push('the drawing area differs from the exporter beyond the tie classes (above)');
  const status = finish('all controls behave');
  if (status === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`downloads and pictures: ${work}`);
  process.exit(status);
}

main().catch((e) => {
  for (const f of failures) console.log('FAIL: ' + f);
  console.error(e);
  process.exit(1);
});
