// SPDX-License-Identifier: GPL-3.0-or-later
// The page on the screens a class uses, each emulated in Chromium (its size in CSS pixels, its
// device pixel ratio, touch): the emulation must have taken; the page has no scroll bar, every
// control lies inside the window (on a phone, inside its scrolling panel) with its caption
// inside its box, the view buttons, the function switch and n - 1, n + 1 never in the scrolling
// panel, which fades out and ends inside a row where it goes on, every target is at least 44
// CSS pixels where the pointer is coarse, and the
// canvas's backing store has the device pixels it covers, with the exporter's picture at that
// ratio (up to the tie classes, which web_tie_check sorts out); that picture also at every ratio
// of the set. On the touch screens a finger drags the firing angle, taps its -1 and +1 buttons
// and opens the tone menu by a long press; a pinch zoom draws the picture anew at the zoomed
// ratio; turning the device keeps the setting. A screenshot of each device lands in
// devices-screenshots/ of the folder the test runs in (the build tree's), made anew at each run.
// Usage: node devices.js WEB_TIE_CHECK [page.html]
'use strict';

const fs = require('fs');
const path = require('path');
const b = require('./browser');
const { failures, check, near, checkPageErrors, finish, startTieCheck } = require('./checks');

const FRAGMENT = 'f=2&alpha=50&n=5&harm=1&view=function&form=cos-sin&scheme=0';
const SPECTRUM = 'f=1&alpha=40&n=30&harm=0&view=spectrum&form=amplitude-phase&scheme=1';
const TARGET = 44;
// Browser bars take this many CSS pixels off a screen's height where the page is not full screen.
const BARS = 135;

// [name, width and height in CSS pixels, device pixel ratio, touch]
const DEVICES = [
  ['desktop 1920 x 1080 at 100 %', 1920, 1080, 1, false],
  ['laptop 1366 x 768 at 125 % in a window', 1366 / 1.25, 768 / 1.25 - BARS, 1.25, false],
  ['laptop 1280 x 800 at 150 % in a window', 1280 / 1.5, 800 / 1.5 - BARS, 1.5, false],
  ['projector 1024 x 768 in a window', 1024, 768 - BARS, 1, false],
  ['tablet 1180 x 820 at 200 %, landscape', 1180, 820, 2, true],
  ['tablet 820 x 1180 at 200 %, portrait', 820, 1180, 2, true],
  ['phone 390 x 844 at 300 %, portrait', 390, 844, 3, true],
  ['phone 844 x 390 at 300 %, landscape', 844, 390, 3, true],
  ['phone 412 x 780 at 262.5 %, portrait', 412, 780, 2.625, true],
  ['phone 640 x 360 at 300 %, landscape', 640, 360, 3, true],
];

function viewport([, width, height, dpr, touch]) {
  return { width: Math.floor(width), height: Math.floor(height), deviceScaleFactor: dpr, isMobile: touch, hasTouch: touch };
}

// What the layout shows: the emulation, the page's extent, every control's box and whether it
// lies in a scrolling panel, the extent of a button's caption, the canvas's box and backing
// store, the ratio drawn at.
function geometry() {
  const root = document.documentElement;
  const canvas = document.getElementById('Bild');
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const table = window.kalderinoControls;
  const targets = ['button', 'tone_button', 'radio_item', 'scroll_bar', 'choice'];
  const controls = [];
  for (const c of table) {
    const id = c.id;
    const e = document.getElementById(id);
    const holder = c.kind === 'radio_item' ? e.parentElement : e;
    if (holder.getClientRects().length === 0) continue;  // not part of this layout
    const panel = holder.closest('#Pschalter');
    const scrolls = panel && panel.scrollHeight > panel.clientHeight;
    // A button's caption, as far as its letters reach.
    const letters = document.createRange();
    letters.selectNodeContents(e);
    const caption = e.tagName === 'BUTTON' && e.textContent.trim() ? box(letters) : null;
    controls.push({ id, target: targets.includes(c.kind), atHand: Boolean(c.atHand), box: box(holder), caption,
      panel: scrolls ? box(panel) : null, panelScroll: scrolls ? [panel.scrollTop, panel.scrollHeight] : null });
  }
  // Whether a scrolling panel shows that it goes on: a fade at its end, and a row cut by it.
  const panel = document.getElementById('Pschalter');
  const end = panel.getBoundingClientRect().top + panel.clientTop + panel.clientHeight;
  const rows = [...panel.children].filter((e) => e.getClientRects().length).map((e) => e.getBoundingClientRect());
  const scrolling = document.body.classList.contains('touch') && panel.scrollHeight > panel.clientHeight;
  return {
    dpr: window.devicePixelRatio,
    coarse: matchMedia('(pointer: coarse)').matches,
    layout: document.body.className || 'window',
    viewport: [root.clientWidth, root.clientHeight, window.innerWidth],
    scroll: [root.scrollWidth, root.scrollHeight],
    canvas: { box: box(canvas), width: canvas.width, height: canvas.height },
    ratio: Module._kal_picture_width() / 751,
    controls,
    goesOn: scrolling ? {
      fade: getComputedStyle(panel).maskImage || getComputedStyle(panel).webkitMaskImage,
      cut: rows.some((r) => r.top <= end - 24 && r.bottom >= end + 12),
    } : null,
  };
}

// The picture's width in device pixels at each ratio of the set: 751 times the ratio, rounded
// half up as the window rounds it (938.75 -> 939, 1126.5 -> 1127, 1877.5 -> 1878).
const PICTURE_WIDTHS = new Map([[1, 751], [1.25, 939], [1.5, 1127], [1.75, 1314], [2, 1502], [2.5, 1878], [3, 2253], [4, 3004]]);

function ratioOf(pictureWidth) {
  for (const [r, width] of PICTURE_WIDTHS) if (width === pictureWidth) return r;
  return NaN;
}

async function checkLayout(page, device, tieCheck, fragment) {
  const [name, , , dpr, touch] = device;
  const g = await page.evaluate(geometry);
  check(`${name}: devicePixelRatio`, g.dpr, dpr);
  check(`${name}: (pointer: coarse)`, g.coarse, touch);
  check(`${name}: layout width as emulated`, g.viewport[2], viewport(device).width);
  check(`${name}: page wider than the window`, g.scroll[0] > g.viewport[0], false);
  check(`${name}: page higher than the window`, g.scroll[1] > g.viewport[1], false);
  const [w, h] = g.viewport;
  for (const c of g.controls) {
    const within = c.panel || { left: 0, top: 0, right: w, bottom: h };
    const inside = c.box.left >= within.left - 0.5 && c.box.right <= within.right + 0.5 &&
      (c.panel ? true : c.box.top >= -0.5 && c.box.bottom <= h + 0.5);
    if (!inside) failures.push(`${name}: ${c.id} at ${JSON.stringify(c.box)} outside ${JSON.stringify(within)}`);
    const cut = c.caption && (c.caption.left < c.box.left - 0.5 || c.caption.right > c.box.right + 0.5 ||
      c.caption.top < c.box.top - 0.5 || c.caption.bottom > c.box.bottom + 0.5);
    if (cut) failures.push(`${name}: the caption of ${c.id} at ${JSON.stringify(c.caption)} runs out of ${JSON.stringify(c.box)}`);
    if (touch && c.target && (c.box.width < TARGET - 0.01 || c.box.height < TARGET - 0.01))
      failures.push(`${name}: ${c.id} is ${c.box.width} x ${c.box.height} CSS pixels`);
    // The view buttons, the function switch and n - 1, n + 1 never scroll out of sight.
    if (c.atHand && c.panel) failures.push(`${name}: ${c.id} lies in the scrolling panel`);
  }
  check(`${name}: controls kept at hand`, g.controls.filter((c) => c.atHand).length, 7);
  if (g.goesOn) {
    check(`${name}: the scrolling panel fades out at its end`, /gradient/.test(g.goesOn.fade), true);
    check(`${name}: the scrolling panel ends inside a row`, g.goesOn.cut, true);
  }
  const canvas = g.canvas;
  const ratio = ratioOf(canvas.width);
  check(`${name}: canvas drawn at a ratio of the set`, Number.isNaN(ratio), false);
  if (ratio >= 1 && canvas.box.width * dpr >= canvas.width - 0.5) {
    // At a step the backing store is the canvas's device pixels, and the canvas sits on them.
    near(`${name}: canvas width in device pixels`, canvas.box.width * dpr, canvas.width, 0.05);
    near(`${name}: canvas height in device pixels`, canvas.box.height * dpr, canvas.height, 0.05);
    near(`${name}: canvas left on a device pixel`, Math.abs(canvas.box.left * dpr - Math.round(canvas.box.left * dpr)), 0, 0.05);
    near(`${name}: canvas top on a device pixel`, Math.abs(canvas.box.top * dpr - Math.round(canvas.box.top * dpr)), 0, 0.05);
  } else {
    // Where even the first step does not fit, the 1x picture is shown smaller.
    check(`${name}: picture below the first step`, `${canvas.width}x${canvas.height}`, '751x714');
    check(`${name}: smaller than drawn`, canvas.box.width * dpr < canvas.width, true);
  }
  await tieCheck.send(`${fragment}&ratio=${ratio}`, await b.canvasPixels(page));
  console.log(`${name}: ${g.layout} layout, picture at ratio ${ratio} in ${canvas.box.width.toFixed(1)} x ${canvas.box.height.toFixed(1)} CSS pixels`);
  return g;
}

async function position(page) {
  return page.evaluate(() => Number(document.getElementById('SB_alpha').value));
}

// A finger on the slider's thumb moves right: the angle follows from the first steps on, by the
// distance the finger went, in a picture drawn at ratio 1 while it moves and at the layout's
// ratio, the exporter's, once it rests; the -1 and +1 buttons step once per tap; a long press on
// the tone button opens its menu inside the visible part of the page and leaves the tone off.
async function checkTouch(page, name, tieCheck) {
  const width = () => page.evaluate(() => document.getElementById('Bild').width);
  const resting = await width();
  const start = await position(page);
  const bar = await page.evaluate(() => {
    const r = document.getElementById('SB_alpha').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const perPixel = 180 / (bar.width - 16);
  const x = bar.left + 8 + start / perPixel;
  const y = bar.top + bar.height / 2;
  await page.touchscreen.touchStart(x, y);
  await page.touchscreen.touchMove(x + 4, y);
  const first = await position(page);
  check(`${name}: the angle after a finger's first 4 pixels`, first > start, true);
  await page.touchscreen.touchMove(x + 60, y);
  near(`${name}: the angle after 60 pixels`, await position(page), start + 60 * perPixel, 1);
  await page.waitForFunction((w) => document.getElementById('Bild').width === w, { timeout: 5000 }, PICTURE_WIDTHS.get(1))
    .catch(() => failures.push(`${name}: while the finger moves, the picture is not drawn at ratio 1`));
  await page.touchscreen.touchEnd();
  await page.waitForFunction((w) => document.getElementById('Bild').width === w, { timeout: 5000 }, resting)
    .catch(() => failures.push(`${name}: the finger resting, the picture is not drawn at the layout's ratio again`));
  await tieCheck.send(`${await b.fragmentOf(page)}&ratio=${ratioOf(await width())}`, await b.canvasPixels(page));

  const before = await position(page);
  await page.tap('#alpha_plus');
  check(`${name}: +1`, await position(page), before + 1);
  await page.tap('#alpha_minus');
  await page.tap('#alpha_minus');
  check(`${name}: -1 twice`, await position(page), before - 1);

  const tone = await (await page.$('#Bton')).boundingBox();
  await page.touchscreen.touchStart(tone.x + tone.width / 2, tone.y + tone.height / 2);
  await new Promise((r) => setTimeout(r, 700));
  await page.touchscreen.touchEnd();
  const menu = await page.evaluate(() => {
    const m = document.getElementById('Bton_menu');
    const r = m.getBoundingClientRect();
    const v = window.visualViewport;
    const items = [...m.querySelectorAll('button')].map((i) => i.getBoundingClientRect().height);
    return { open: !m.hidden, inside: r.left >= 0 && r.top >= 0 && r.right <= v.width + 0.5 && r.bottom <= v.height + 0.5,
      lowest: Math.min(...items), pressed: document.getElementById('Bton').getAttribute('aria-pressed') };
  });
  check(`${name}: a long press opens the tone menu`, menu.open, true);
  check(`${name}: the tone menu inside the window`, menu.inside, true);
  check(`${name}: the tone menu's items 44 pixels high`, menu.lowest >= TARGET, true);
  check(`${name}: the long press leaves the tone off`, menu.pressed, 'false');
  await page.keyboard.press('Escape');
}

// Pinch-zoomed to twice the size, the picture is drawn anew at twice its ratio (up to 4) once
// the zoom has settled, the exporter's picture at that ratio again; back at 1, as before.
async function checkPinchZoom(page, name, tieCheck, fragment) {
  const cdp = await page.createCDPSession();
  const width = () => page.evaluate(() => document.getElementById('Bild').width);
  const before = await width();
  const zoomed = PICTURE_WIDTHS.get(Math.min(4, 2 * ratioOf(before)));
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
  await page.waitForFunction((w) => document.getElementById('Bild').width === w, { timeout: 10000 }, zoomed)
    .catch(() => failures.push(`${name}: zoomed in, the picture is not drawn at twice its ratio`));
  await tieCheck.send(`${fragment}&ratio=${ratioOf(await width())}`, await b.canvasPixels(page));
  await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
  await page.waitForFunction((w) => document.getElementById('Bild').width === w, { timeout: 10000 }, before)
    .catch(() => failures.push(`${name}: zoomed out, the picture is not drawn at its ratio again`));
  await cdp.detach();
}

// Every ratio of the set, on a desktop screen of that ratio whose window the window's layout
// fills at scale 1: a function view with every harmonic, a spectrum in a phase form, the
// even/odd view in black and white.
const STEPS = [...PICTURE_WIDTHS.keys()];
const STEP_PICTURES = [FRAGMENT, SPECTRUM, 'f=1&alpha=135&n=7&harm=0&view=even-odd&form=cos-sin&scheme=2'];

async function checkSteps(browser, file, tieCheck) {
  for (const ratio of STEPS) {
    const page = await b.openPage(browser, file, FRAGMENT,
      { beforeLoad: (p) => p.setViewport({ width: 1100, height: 800, deviceScaleFactor: ratio }) });
    if (ratio === STEPS[0]) {
      // The page carries the letters of these ratios and of no other.
      const carried = await page.evaluate(() => document.getElementById('Programm').dataset.ratios);
      check('the ratios the page draws at', carried, STEPS.join(' '));
    }
    for (const fragment of STEP_PICTURES) {
      await b.goToFragment(page, fragment);
      const width = await page.evaluate(() => document.getElementById('Bild').width);
      check(`desktop at ${ratio}: the picture's width in device pixels`, width, PICTURE_WIDTHS.get(ratio));
      await tieCheck.send(`${fragment}&ratio=${ratio}`, await b.canvasPixels(page));
    }
    checkPageErrors(page, `desktop at ${ratio}: page errors`);
    await page.close();
  }
}

async function main() {
  const checker = process.argv[2];
  const file = b.pagePath(process.argv.slice(3));
  const artifacts = path.resolve('devices-screenshots');
  fs.rmSync(artifacts, { recursive: true, force: true });
  fs.mkdirSync(artifacts);
  const tieCheck = startTieCheck(checker, artifacts);
  const browser = await b.launchChromium();
  try {
    await checkSteps(browser, file, tieCheck);
    for (const device of DEVICES) {
      const [name, , , , touch] = device;
      const page = await b.openPage(browser, file, FRAGMENT, { beforeLoad: (p) => p.setViewport(viewport(device)) });
      const shown = await checkLayout(page, device, tieCheck, FRAGMENT);
      await page.screenshot({ path: path.join(artifacts, `${name.replace(/[^a-z0-9]+/gi, '-')}.png`) });
      await b.goToFragment(page, SPECTRUM);
      await checkLayout(page, device, tieCheck, SPECTRUM);
      if (touch) {
        await checkTouch(page, name, tieCheck);
        await checkPinchZoom(page, name, tieCheck, await b.fragmentOf(page));
        // Turned: the other layout at once, the same setting.
        const before = await b.fragmentOf(page);
        const turned = viewport(device);
        [turned.width, turned.height] = [turned.height, turned.width];
        await page.setViewport(turned);
        await page.waitForFunction((was) => document.body.className !== was, { timeout: 10000 }, shown.layout);
        check(`${name}: turned, the setting`, await b.fragmentOf(page), before);
      }
      checkPageErrors(page, `${name}: page errors`);
      await page.close();
    }
  } finally {
    await browser.close();
  }
  if ((await tieCheck.end()) !== 0) failures.push('pictures differ beyond the tie classes (above)');
  const status = finish(`the page fits, is sharp and works by touch on every device; screenshots in ${artifacts}`);
  process.exit(status);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
