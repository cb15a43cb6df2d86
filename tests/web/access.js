// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a student with a screen reader or only a keyboard meets it, from a page opened
// from file:// in Chromium with German settings: axe-core's WCAG 2.1 A and AA rules over every
// view and form; Chromium's accessibility tree (what a screen reader is given) with the
// picture's name, the caption, the coefficient table, the controls' spoken names and the live
// region after a drag; the numbers on the clipboard; and a walk through every control with Tab
// alone, each used by its keys and showing a focus ring; the firing angle in motion, what stops
// it and what it announces. axe-core also runs in the touch layout.
// Usage: node access.js KALDERINO_EXPORT [page.html]
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');
const { failures, check, checkPageErrors, finish } = require('./checks');

const AXE = require.resolve('axe-core/axe.min.js');
const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

// The spoken names a screen reader gives the buttons, the radio groups and their items, the
// firing angle with its value at 0 and the switch between languages, in each language.
const NAMES = {
  de: {
    buttons: [
      'vorherige Funktion, zeigt F1, gezeigt: F2', 'nächste Funktion, zeigt F1, gezeigt: F2',
      'Darstellung der periodischen Funktion F2 ( phi )',
      'Obergrenze n um eins verringern, n : = n - 1', 'Obergrenze n um eins erhöhen, n : = n + 1',
      'Darstellung gerader und ungerader Anteil', 'Darstellung des Linien-Spektrums',
      'reelle Form: Kosinus- und Sinusanteile, cos / sin', 'reelle Form: Betrag und Phase, | A | , phi',
      'komplexe Form: Real- und Imaginärteil, Re + j Im', 'komplexe Form: Betrag und Phase, | c | , PHI',
      'Anzeige als BITMAP-DATEI abspeichern', 'Programm KALDERINO beenden', 'Ton',
      'Zündwinkel laufen lassen', 'Kennlinien und Leistungen',
      'Anzeige als PNG-Datei abspeichern', 'Zahlen als Text kopieren',
    ],
    groups: {
      'alle Einzelschwingungen im Bild darstellen': ['ja', 'nein'],
      'Darstellung am Bildschirm': ['farbig auf weißem Hintergrund', 'farbig auf schwarzem Hintergrund',
        'schwarz auf weißem Hintergrund'],
    },
    slider: ['Zündwinkel', '0 Grad'],
    language: 'Sprache',
  },
  en: {
    buttons: [
      'previous function, shows F1, shown: F2', 'next function, shows F1, shown: F2',
      'Plot of the periodic function F2 ( phi )',
      'decrease the upper limit n by one, n : = n - 1', 'increase the upper limit n by one, n : = n + 1',
      'Plot of even and odd part', 'Plot of the line spectrum',
      'real form: cosine and sine terms, cos / sin', 'real form: magnitude and phase, | A | , phi',
      'complex form: real and imaginary part, Re + j Im', 'complex form: magnitude and phase, | c | , PHI',
      'Save the display as BITMAP FILE', 'Quit the KALDERINO program', 'Tone',
      'Run the firing angle', 'Characteristics and power',
      'Save the display as a PNG file', 'Copy the numbers as text',
    ],
    groups: {
      'show all the harmonics in the picture': ['yes', 'no'],
      'Display on screen': ['colour on white background', 'colour on black background', 'black on white background'],
    },
    slider: ['Firing angle', '0 degrees'],
    language: 'Language',
  },
};

const VIEWS = [
  ['function view', 'f=2&alpha=45&n=5&harm=1&view=function&form=cos-sin&scheme=0'],
  ['even/odd view', 'f=1&alpha=45&n=5&harm=0&view=even-odd&form=cos-sin&scheme=1'],
  ['spectrum, | A | , phi', 'f=2&alpha=45&n=5&harm=0&view=spectrum&form=amplitude-phase&scheme=2'],
  ['spectrum, Re + j Im', 'f=2&alpha=45&n=5&harm=0&view=spectrum&form=re-im&scheme=1'],
  ['spectrum, | c | , PHI', 'f=2&alpha=45&n=5&harm=0&view=spectrum&form=magnitude-phase&scheme=0'],
  ['spectrum, cos / sin', 'f=2&alpha=45&n=5&harm=0&view=spectrum&form=cos-sin&scheme=0'],
];

const squeeze = (s) => String(s).replace(/\s+/g, ' ').trim();

// k and F eff of a setting as the exporter's numbers give them: as the caption strip shows
// them, and as a screen reader is told them ("k2 gleich 53,6 Prozent, F2 eff gleich 0,5000").
function numbers(exporter, f, alpha) {
  return JSON.parse(execFileSync(exporter, ['numbers', '--function', String(f), '--alpha', String(alpha), '--n', '-1']));
}
function strip(exporter, f, alpha) {
  const n = numbers(exporter, f, alpha);
  return `${squeeze(n.k_text)}, ${n.eff_text}`;
}
const WORDS = { de: { equals: 'gleich', percent: 'Prozent', point: ',' }, en: { equals: 'equals', percent: 'percent', point: '.' } };
function said(exporter, f, alpha, lang = 'de') {
  const n = numbers(exporter, f, alpha);
  const w = WORDS[lang];
  const number = (text) => text.split(' = ')[1].trim().split(' ')[0].replace('.', w.point);
  return `k${f} ${w.equals} ${number(n.k_text)} ${w.percent}, F${f} eff ${w.equals} ${number(n.eff_text)}`;
}

// What German speech drops or misreads: "=", "%" and a point between digits.
function checkHeardAsNumbers(what, texts) {
  for (const text of texts) if (/[=%]|\d\.\d/.test(text)) failures.push(`${what}: ${JSON.stringify(text)} has a sign German speech drops`);
}

async function axe(page, what) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ path: AXE });
  const result = await page.evaluate((tags) => window.axe.run(document, { runOnly: { type: 'tag', values: tags } }), TAGS);
  for (const v of result.violations) {
    failures.push(`axe, ${what}: ${v.id} (${v.help}) at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }
}

// Chromium's accessibility tree as a flat list of its nodes.
async function tree(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const value = (p) => (p && p.value !== undefined ? String(p.value) : '');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: value(n.role),
    name: squeeze(value(n.name)),
    parent: n.parentId ? byId.get(n.parentId) : null,
    node: n,
  }));
}

function named(nodes, role, name) {
  return nodes.filter((n) => n.role === role && n.name === name);
}

async function settle() {
  await new Promise((r) => setTimeout(r, 900));
}

// The names of the controls at the start state, in the page's language `lang`.
async function checkNames(page, nodes, lang) {
  const names = NAMES[lang];
  check(`${lang}: buttons`, nodes.filter((n) => n.role === 'button').map((n) => n.name).sort().join(' | '), [...names.buttons].sort().join(' | '));
  for (const [group, items] of Object.entries(names.groups)) {
    check(`${lang}: group ${group}`, named(nodes, 'radiogroup', group).length, 1);
    for (const item of items) check(`${lang}: ${item} in its group`, named(nodes, 'radio', item).length, 1);
  }
  check(`${lang}: slider`, named(nodes, 'slider', names.slider[0]).length, 1);
  // Chromium 156 gives a native range's number as its value text, whatever aria-valuetext says;
  // other browsers and a later Chromium say the degrees.
  check(`${lang}: slider value`, await page.$eval('#SB_alpha', (e) => e.getAttribute('aria-valuetext')), names.slider[1]);
  check(`${lang}: language switch`, named(nodes, 'combobox', names.language).length, 1);
}

async function checkTree(page, exporter) {
  await settle();
  let nodes = await tree(page);
  const picture = `Periodische Funktion F2: PHASENKALDERINO SINUS BIPOLAR, Zündwinkel 0 Grad, n gleich minus 1, ${said(exporter, 2, 0)}`;
  check('picture at start', named(nodes, 'image', picture).length, 1);
  check('announced on load', await page.$eval('#Ansage', (e) => e.textContent), `Periodische Funktion F2. Zündwinkel 0 Grad, n gleich minus 1, ${said(exporter, 2, 0)}`);
  const image = named(nodes, 'image', picture)[0];
  const description = image ? squeeze((image.node.description || {}).value || '') : '';
  check('picture described', description.startsWith('STROMFLUSS VON 0 Grad bis 180 Grad UND VON 180 Grad bis 360 Grad. Ohne Partialsumme'), true);
  check('headings', nodes.filter((n) => n.role === 'heading').map((n) => n.name).join(' | '), 'Bild | Bedienung');
  check('regions', nodes.filter((n) => n.role === 'region').map((n) => n.name).join(' | '), 'Bild | Bedienung');
  check('caption strip as text', nodes.filter((n) => n.role === 'StaticText' && n.name === `F2 ( phi ) : PHASENKALDERINO SINUS BIPOLAR , ${squeeze(strip(exporter, 2, 0)).replace(', ', ' , ')}`).length, 1);
  await checkNames(page, nodes, 'de');

  // The table of the spectrum view, unipolar at 90 degrees: a[1] = -1/(2 pi), b[1] = 1/4.
  await b.goToFragment(page, 'f=1&alpha=90&n=-1&harm=0&view=spectrum&form=cos-sin&scheme=0');
  await settle();
  nodes = await tree(page);
  check('picture of the spectrum', named(nodes, 'image', `Linien-Spektrum von F1, reelle Form: Kosinus- und Sinusanteile: PHASENKALDERINO SINUS UNIPOLAR, Zündwinkel 90 Grad, n gleich minus 1, ${said(exporter, 1, 90)}`).length, 1);
  check('heading of the table', nodes.filter((n) => n.role === 'heading').map((n) => n.name).join(' | '), 'Bild | Bedienung | Zahlen des Bildes');
  // Heard as numbers, but shown as the picture prints them.
  check('cell shown', squeeze(await page.$eval('#Zahlen tbody td [aria-hidden=true]', (e) => e.textContent)), 'a [ 00 ] = 0.1591549');
  const described = await page.$eval('#Bild_text', (e) => e.textContent);
  check('spectrum described', described.slice(0, 105), 'Größte Linien des oberen Bildes: n 0: a [ 00 ] gleich 0,1591549, n 1: a [ 01 ] gleich minus 0,1591549, n ');
  checkHeardAsNumbers('spectrum', [...nodes.filter((n) => ['image', 'cell'].includes(n.role)).map((n) => n.name), described]);
  check('table', nodes.filter((n) => n.role === 'table').length, 1);
  check('table heads', nodes.filter((n) => n.role === 'columnheader').map((n) => n.name).join(' | '), 'COSINUS-TERME | SINUS-TERME');
  check('table rows', nodes.filter((n) => n.role === 'row').length, 32);
  for (const cell of ['a [ 00 ] gleich 0,1591549', 'GLEICHANTEIL', 'a [ 01 ] gleich minus 0,1591549', 'b [ 01 ] gleich 0,2500000']) {
    check(`cell ${cell}`, named(nodes, 'cell', cell).length, 1);
  }

  // A drag through ten degrees is announced once, where it comes to rest; a new view with it.
  await settle();
  await page.evaluate(() => {
    window.announced = [];
    new MutationObserver(() => window.announced.push(document.getElementById('Ansage').textContent))
      .observe(document.getElementById('Ansage'), { childList: true, characterData: true, subtree: true });
  });
  await page.focus('#SB_alpha');
  for (let i = 0; i < 10; i++) await page.keyboard.press('ArrowRight');
  await settle();
  const rest = `Zündwinkel 100 Grad, n gleich minus 1, ${said(exporter, 1, 100)}`;
  check('announced after the drag', JSON.stringify(await page.evaluate(() => window.announced)), JSON.stringify([rest]));
  nodes = await tree(page);
  check('live region in the tree', nodes.filter((n) => n.role === 'StaticText' && n.name === rest && n.parent && n.parent.role.value === 'status').length, 1);
  await page.click('#Bger_unger');
  await settle();
  check('announced view', await page.$eval('#Ansage', (e) => e.textContent), `Gerader und ungerader Anteil von F1. ${rest}`);
  check('no table outside the spectrum', (await tree(page)).filter((n) => n.role === 'table').length, 0);
}

// The same in English, asked for by the fragment in a German browser: the spoken names, the
// picture's words, the table and the announcements in English, the numbers with the browser's
// decimal comma; axe-core over a view of each kind.
async function checkEnglish(browser, file, exporter) {
  const page = await b.openPage(browser, file, 'lang=en');
  await settle();
  let nodes = await tree(page);
  check('English: picture at start', named(nodes, 'image', `Periodic function F2: PHASE-KALDERINO SINE BIPOLAR, Firing angle 0 degrees, n equals minus 1, ${said(exporter, 2, 0, 'en')}`).length, 1);
  await checkNames(page, nodes, 'en');
  await axe(page, 'English, function view');

  await b.goToFragment(page, 'f=1&alpha=90&n=-1&harm=0&view=spectrum&form=cos-sin&scheme=0&lang=en');
  await settle();
  nodes = await tree(page);
  check('English: picture of the spectrum', named(nodes, 'image', `Line spectrum of F1, real form: cosine and sine terms: PHASE-KALDERINO SINE UNIPOLAR, Firing angle 90 degrees, n equals minus 1, ${said(exporter, 1, 90, 'en')}`).length, 1);
  check('English: table heads', nodes.filter((n) => n.role === 'columnheader').map((n) => n.name).join(' | '), 'COSINE TERMS | SINE TERMS');
  for (const cell of ['a [ 00 ] equals 0.1591549', 'DC COMPONENT']) check(`English: cell ${cell}`, named(nodes, 'cell', cell).length, 1);
  await axe(page, 'English, spectrum');
  await settle();
  const text = await copied(page, () => page.click('#Bkopieren'));
  const lines = String(text).split('\n');
  check('English: copied numbers', `${lines[0]} | ${lines[2]}`, 'n\ta [ n ]\tb [ n ] | 1\t-0,1591549\t0,2500000');
  check('English: copy announced', await page.$eval('#Ansage', (e) => e.textContent), 'Numbers copied to the clipboard');
  await page.click('#Bger_unger');
  await settle();
  check('English: announced view', await page.$eval('#Ansage', (e) => e.textContent), `Even and odd part of F1. Firing angle 90 degrees, n equals minus 1, ${said(exporter, 1, 90, 'en')}`);

  // The power view's table, bipolar at 90 degrees: P = 1/4, lambda = 1/sqrt(2), the distortion
  // worked by hand as sqrt(1/8 - 1/(2 pi^2)) / sqrt(1/(2 pi^2) + 1/8) = 65.0537564 %.
  await b.goToFragment(page, 'f=2&alpha=90&n=-1&harm=0&view=power&form=cos-sin&scheme=0&lang=en');
  await settle();
  nodes = await tree(page);
  check('English: power table heads', nodes.filter((n) => n.role === 'columnheader').map((n) => n.name).join(' | '), 'VOLTAGE AND CURRENT | POWER');
  check('English: power table rows', nodes.filter((n) => n.role === 'row').length, 7);
  for (const cell of ['power factor lambda equals 0.7071068', 'total harmonic distortion THD equals 65.0537564 percent']) check(`English: cell ${cell}`, named(nodes, 'cell', cell).length, 1);
  await axe(page, 'English, power');
  const power = String(await copied(page, () => page.click('#Bkopieren'))).split('\n');
  check('English: copied power', `${power[0]} | ${power[8]}`, 'Quantity\tSymbol\tValue\tUnit | active power\tP\t0,2500000\t');
  checkPageErrors(page, 'English');
  await page.close();
}

// The numbers on the clipboard, as the copy event hands them over; null where the page leaves
// the copy to the browser.
async function copied(page, action) {
  await page.evaluate(() => {
    window.copiedText = undefined;
    window.addEventListener('copy', (e) => { window.copiedText = e.defaultPrevented ? e.clipboardData.getData('text/plain') : null; }, { once: true });
  });
  await action();
  return page.evaluate(() => window.copiedText);
}

async function checkCopy(page) {
  await b.goToFragment(page, 'f=1&alpha=90&n=-1&harm=0&view=spectrum&form=amplitude-phase&scheme=0');
  await page.focus('#Bspek');
  const text = await copied(page, () => page.keyboard.down('Control').then(() => page.keyboard.press('c')).then(() => page.keyboard.up('Control')));
  const lines = (text || '').split('\n');
  check('Ctrl+C: lines', lines.length, 33);
  check('Ctrl+C: header', lines[0], 'n\tA [ n ]\tphi [ n ] in °');
  // German settings: a decimal comma in every number.
  check('Ctrl+C: n = 1', lines[2], '1\t0,2963618\t-32,482');
  check('button', await copied(page, () => page.click('#Bkopieren')), text);
  // A selection is the user's to copy.
  await page.evaluate(() => document.getSelection().selectAllChildren(document.getElementById('L_Info')));
  check('Ctrl+C over a selection', await copied(page, () => page.keyboard.down('Control').then(() => page.keyboard.press('c')).then(() => page.keyboard.up('Control'))), null);
  await page.evaluate(() => document.getSelection().removeAllRanges());
}

// The relative luminance and contrast of two sRGB colours, as WCAG defines them.
function luminance(r, g, b_) {
  const lin = (v) => { const s = v / 255; return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b_);
}
function contrast(a, c) {
  const [la, lc] = [luminance(...a), luminance(...c)];
  return (Math.max(la, lc) + 0.05) / (Math.min(la, lc) + 0.05);
}

// The focus ring of a focused control, read from a screenshot above its middle and left of
// it: a run of at least two pixels of one colour, with 3 : 1 against what lies on either side
// (looked for one pixel further too, past the blend of a round ring's soft edge).
async function checkFocusRing(page, id) {
  const box = await (await page.$(`#${id}`)).boundingBox();
  const margin = 10;
  const left = Math.max(0, Math.floor(box.x) - margin);
  const top = Math.max(0, Math.floor(box.y) - margin);
  const shot = b.decodePng(await page.screenshot({
    clip: { x: left, y: top, width: Math.ceil(box.width) + 2 * margin, height: Math.ceil(box.height) + 2 * margin },
  }));
  const pixel = (x, y) => Array.from(shot.rgba.subarray(4 * (y * shot.width + x), 4 * (y * shot.width + x) + 3));
  const ring = (at, length) => {
    for (let i = 1; i < length; i++) {
      let end = i;
      while (end + 1 < length && at(end + 1).join() === at(i).join()) end++;
      const apart = (j) => j >= 0 && j < length && contrast(at(i), at(j)) >= 3;
      if (end - i >= 1 && (apart(i - 1) || apart(i - 2)) && (apart(end + 1) || apart(end + 2))) return true;
      i = end;
    }
    return false;
  };
  const midX = Math.floor(box.x + box.width / 2) - left;
  const midY = Math.floor(box.y + box.height / 2) - top;
  const above = ring((y) => pixel(midX, y), Math.floor(box.y) - top + 1);
  const before = ring((x) => pixel(x, midY), Math.floor(box.x) - left + 1);
  if (!above && !before) failures.push(`${id}: no focus ring of 2 px with 3 : 1 against both neighbours`);
}

// Tab alone, from the start: every control once, in the panel's order, then the information
// line's row and the controls under the window; each used by its keys.
async function checkKeyboard(browser, file, work) {
  const page = await b.openPage(browser, file);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work });
  const fragment = () => b.fragmentOf(page);
  const key = (k) => () => page.keyboard.press(k);
  const param = async (k) => new URLSearchParams(await fragment()).get(k);
  const downloaded = (name) => () => fs.existsSync(path.join(work, name));
  let copiedHead = null;
  const walk = [
    ['Bfktnr_zur', key('Enter'), async () => (await param('f')) === '1'],
    ['Bfktnr_vor', key('Enter'), async () => (await param('f')) === '2'],
    ['Bfkt', key(' '), async () => (await param('view')) === 'function'],
    ['Reinzel_1', key('ArrowUp'), async () => (await param('harm')) === '1'],
    ['Bsummind_min', key('Enter'), async () => (await param('n')) === '-1'],
    ['Bsummind_plu', key('Enter'), async () => (await param('n')) === '0'],
    ['Bger_unger', key('Enter'), async () => (await param('view')) === 'even-odd'],
    ['Bspek', key('Enter'), async () => (await param('view')) === 'spectrum'],
    ['Bre_cos', key('Enter'), async () => (await param('form')) === 'cos-sin'],
    ['Bre_phi', key('Enter'), async () => (await param('form')) === 'amplitude-phase'],
    ['Bko_re', key('Enter'), async () => (await param('form')) === 're-im'],
    ['Bko_phi', key('Enter'), async () => (await param('form')) === 'magnitude-phase'],
    ['Rbunt_0', key('ArrowDown'), async () => (await param('scheme')) === '1'],
    ['Bhardcopy', key('Enter'), downloaded('KALDERINO01.BMP')],
    ['Bende', key('Enter'), async () => true],
    ['Bton', key(' '), () => page.$eval('#Bton', (e) => e.getAttribute('aria-pressed') === 'true')],
    ['SB_alpha', key('ArrowRight'), async () => (await param('alpha')) === '1'],
    // In motion the address waits for the angle to rest; the slider shows each step.
    ['Blauf', key('Enter'), async () => (await page.$eval('#SB_alpha', (e) => Number(e.value))) > 2],
    ['Bleistungen', key('Enter'), async () => (await param('view')) === 'power'],
    ['Bhardcopy_png', key('Enter'), downloaded('KALDERINO01.png')],
    ['Bkopieren', async () => { copiedHead = String(await copied(page, key('Enter'))).split('\n')[0]; }, async () => copiedHead !== null],
    // An arrow key chooses the next language, in which the page starts anew.
    ['Sprache', key('ArrowDown'), async () => (await page.evaluate(() => document.documentElement.lang).catch(() => '')) === 'en'],
  ];
  for (const [id, use, used] of walk) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    check('Tab reaches', focused, id);
    if (focused !== id) break;
    await checkFocusRing(page, id);
    if (!use) continue;
    await use();
    const deadline = Date.now() + 5000;
    while (!(await used()) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    if (!(await used())) failures.push(`${id}: its key did nothing`);
    // The tone button's key stops it again, P the firing angle's motion; a radio group's
    // arrows moved the focus within it.
    if (id === 'Bton') await page.keyboard.press(' ');
    if (id === 'Blauf') {
      await page.keyboard.press('p');
      check('P stops the motion', await page.$eval('#Blauf', (e) => e.getAttribute('aria-pressed')), 'false');
      check('the address names the angle where the motion stopped', await param('alpha'), await page.$eval('#SB_alpha', (e) => e.value));
    }
  }
  check('Enter on Bkopieren', copiedHead, 'Größe\tZeichen\tWert\tEinheit');
  checkPageErrors(page, 'keyboard walk: page errors');
}

// The firing angle in motion, in the power view: it does not start by itself; started, it
// steps one whole degree a picture; nothing is announced while it runs and the settled picture
// once when it stops; the toggle, P, a key or a press on the slider and a hidden page (another
// tab in front) stop it where it stands.
async function checkPlay(browser, file) {
  const page = await b.openPage(browser, file, 'f=1&alpha=10&view=power');
  // The loaded picture's own announcement comes first.
  await settle(page);
  await page.evaluate(() => {
    window.announced = [];
    window.angles = [];
    const status = document.getElementById('Ansage');
    new MutationObserver(() => window.announced.push(status.textContent)).observe(status, { childList: true, characterData: true, subtree: true });
    new MutationObserver(() => window.angles.push(Number(document.getElementById('SB_alpha').value))).observe(document.body, { attributes: true, attributeFilter: ['data-frame'] });
  });
  // The angle the address names once it has rested, and the one on the slider at each step.
  const alpha = async () => Number(new URLSearchParams(await b.fragmentOf(page)).get('alpha'));
  const shown = () => page.$eval('#SB_alpha', (e) => Number(e.value));
  const pressed = () => page.$eval('#Blauf', (e) => e.getAttribute('aria-pressed'));
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  const runs = async (what) => {
    check(`${what}: toggle pressed`, await pressed(), 'true');
    const from = await shown();
    const deadline = Date.now() + 5000;
    while ((await shown()) === from && Date.now() < deadline) await wait(20);
    if ((await shown()) === from) failures.push(`${what}: the angle does not move`);
  };
  const stands = async (what) => {
    check(`${what}: toggle pressed`, await pressed(), 'false');
    const at = await alpha();
    check(`${what}: the address names the angle shown`, await shown(), at);
    await wait(300);
    check(`${what}: the angle stands`, await alpha(), at);
  };
  await stands('before any start');
  check('before any start: angle', await alpha(), 10);

  await page.click('#Blauf');
  await runs('the toggle');
  await wait(1500);  // three times the announcements' settling time
  check('while it runs: announcements', (await page.evaluate(() => window.announced)).length, 0);
  await page.click('#Blauf');
  await stands('the toggle again');
  await settle();
  const announced = await page.evaluate(() => window.announced);
  check('once it stops: announcements', announced.length, 1);
  if (!String(announced[0]).includes(`Zündwinkel ${await alpha()} Grad`)) failures.push(`once it stops: announced "${announced[0]}"`);
  const angles = await page.evaluate(() => window.angles);
  const steps = angles.slice(1).map((a, i) => Math.abs(a - angles[i]));
  check('one whole degree a picture', steps.length > 10 && steps.every((d) => d === 1), true);
  check('the view stays', new URLSearchParams(await b.fragmentOf(page)).get('view'), 'power');

  const stops = [
    ['P', () => page.keyboard.press('p')],
    ['a key on the slider', async () => {
      await page.focus('#SB_alpha');
      await page.keyboard.press('End');
    }],
    ['a press on the slider', () => page.click('#SB_alpha')],
    ['another tab in front', async () => {
      const other = await browser.newPage();
      await other.bringToFront();
      await wait(200);
      await page.bringToFront();
      await other.close();
    }],
  ];
  for (const [what, stop] of stops) {
    await page.focus('#Blauf');
    await page.keyboard.press('p');
    await runs(`P before ${what}`);
    await stop();
    await stands(what);
  }
  checkPageErrors(page, 'the firing angle in motion');
  await page.close();
}

async function main() {
  const exporter = process.argv[2];
  const file = b.pagePath(process.argv.slice(3));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kalderino-access-'));
  const browser = await b.launchChromium({ lang: 'de-DE' });
  try {
    // Every view and form, in both kinds of ground (the second scheme draws on black), in each
    // layout: the window's, and the touch layout of a phone held either way.
    for (const [layout, screen] of [
      ['window layout', null],
      ['touch layout, portrait', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
      ['touch layout, landscape', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
    ]) {
      const page = await b.openPage(browser, file, '', { beforeLoad: (p) => (screen ? p.setViewport(screen) : null) });
      check(`${layout}: touch layout`, await page.evaluate(() => document.body.classList.contains('touch')), Boolean(screen));
      for (const [what, fragment] of VIEWS) {
        await b.goToFragment(page, fragment);
        await axe(page, `${layout}, ${what}`);
      }
      // The page keys move the firing angle by ten degrees, Page Up upwards.
      await page.focus('#SB_alpha');
      const steps = [];
      for (const k of ['PageUp', 'PageDown', 'PageDown']) {
        await page.keyboard.press(k);
        steps.push(await page.$eval('#SB_alpha', (e) => e.value));
      }
      check(`${layout}: page keys from 45 degrees`, steps.join(' '), '55 45 35');
      // The touch layout shows the table as text below the panel's last control, once the
      // controls have rested.
      await settle();
      if (screen) {
        const table = await page.evaluate(() => {
          const t = document.getElementById('Zahlen').getBoundingClientRect();
          const last = document.getElementById('Bende').getBoundingClientRect();
          return { below: t.top >= last.bottom, width: t.width, rows: document.querySelectorAll('#Zahlen tr').length };
        });
        check(`${layout}: table below the controls`, table.below, true);
        check(`${layout}: table rows`, table.rows, 32);
        if (table.width < 200) failures.push(`${layout}: the table is ${table.width} px wide`);
      }
      await page.close();
    }

    const fresh = await b.openPage(browser, file);
    await checkTree(fresh, exporter);
    await checkCopy(fresh);
    checkPageErrors(fresh);
    await checkEnglish(browser, file, exporter);
    await checkKeyboard(browser, file, work);
    await checkPlay(browser, file);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  return finish('the page: axe-core clean in every view, names, table, announcements, copy and keyboard walk as expected');
}

main().then((status) => process.exit(status), (e) => {
  console.error(e);
  process.exit(1);
});
