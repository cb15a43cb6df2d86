// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the window: builds the controls from the compiled code's table, turns
// clicks, keys and the wheel into its calls, copies its texts into the labels, shows its pixels
// on the canvas and keeps the setting in the address's fragment. The build bundles this module
// and those it imports into one script of the page (a page opened from file:// loads no
// modules), which runs before the compiled code and starts once that is ready.
import { CLIENT, FACES, PICTURE, STAGE, TOUCH } from 'kalderino-interface';

import * as access from './access.js';
import * as address from './address.js';
import { bridge } from './bridge.js';
import * as controls from './controls.js';
import * as copy from './copy.js';
import * as downloads from './downloads.js';
import * as language from './language.js';
import * as layouts from './layout.js';
import * as load from './load.js';
import * as play from './play.js';
import { shellParts } from './shell.js';
import * as tone from './tone.js';
import * as touch from './touch.js';

// The user's decimal separator for the phase column, as the desktop takes the system's.
function decimalSeparator() {
  try {
    const languages = navigator.languages && navigator.languages.length ? navigator.languages : navigator.language;
    const decimal = new Intl.NumberFormat(languages).formatToParts(0.5).find((p) => p.type === 'decimal');
    if (decimal) return decimal.value;
  } catch {
    // An unknown language tag keeps the point.
  }
  return '.';
}

// The client area's size, the faces of the controls and the touch layout's target and gap, for
// the style sheet.
function describe(root) {
  root.style.setProperty('--client-width', `${CLIENT.width}px`);
  root.style.setProperty('--client-height', `${CLIENT.height}px`);
  for (const name of Object.keys(FACES)) root.style.setProperty(`--face-${name}`, FACES[name]);
  root.style.setProperty('--touch-target', `${TOUCH.target}px`);
  root.style.setProperty('--touch-gap', `${TOUCH.gap}px`);
}

function start() {
  const byId = (id) => document.getElementById(id);
  const shell = shellParts();
  describe(document.documentElement);
  const place = new address.Address(() => document.body.dataset.fragment);
  const speech = new language.Language(bridge, place.read());
  bridge.start(decimalSeparator());
  const table = bridge.controls();
  // The table as the page built it, for the tests.
  window.kalderinoControls = table;
  controls.build(table);
  const rows = table.map((control, row) => ({ control, row, element: byId(control.id) }));
  const outputs = rows.filter((r) => r.control.output);
  const shown = rows.filter((r) => r.control.shows);
  const where = (field, value) => rows.find((r) => r.control[field] === value);
  const role = (name) => where('role', name).element;
  speech.show(role('language'), () => bridge.fragment());
  const canvas = shell.canvas;
  // The picture is opaque: told so, the canvas takes its pixels without weighing them by alpha.
  const context = canvas.getContext('2d', { alpha: false });
  const followTone = tone.toneButton(bridge, where('kind', 'tone_button').element, shell.toneIcon.content.cloneNode(true), shell.toneMenu);
  // The coefficient table goes into the panel of the last control.
  const quit = where('role', 'quit');
  const bar = where('kind', 'scroll_bar');
  const spoken = new access.Spoken(bridge, table, speech.texts, {
    canvas, heading: shell.heading, bar: bar.element, panel: byId(quit.control.parent),
    numbers: shell.numbers, status: shell.status, description: shell.description,
  });
  // The degrees shown, in a box of their own (see the style sheet).
  const angleShown = document.createElement('span');
  role('angle_shown').append(angleShown);
  let frames = 0;
  let angle = null;
  let layout = null;
  let drawnAt = 1;  // the ratio of the picture on screen
  let settling = 0;
  let pressed = false;

  // A text is written only where it changed, each write costs the browser a layout of the
  // page; and into the text it replaces, which spares it the styling of a new one.
  function write(element, text) {
    const node = element.firstChild;
    if (node && node === element.lastChild && node.nodeType === Node.TEXT_NODE) {
      if (node.data !== text) node.data = text;
    } else if (element.textContent !== text) {
      element.textContent = text;
    }
  }

  // The pixels and the texts of the picture drawn last.
  function present() {
    const picture = bridge.picture();
    if (canvas.width !== picture.width || canvas.height !== picture.height) {
      canvas.width = picture.width;
      canvas.height = picture.height;
      layout.shownAt(drawnAt);
    }
    context.putImageData(picture, 0, 0);
    for (const r of outputs) write(r.element, bridge.output(r.row));
    document.body.dataset.fragment = speech.fragment(bridge.fragment());
    for (const r of shown) {
      const at = bridge.shown(r.row);
      if (r.control.kind === 'scroll_bar') {
        angle.show(at);
        write(angleShown, `${at}°`);
      } else {
        const radio = r.element.querySelector(`input[value="${at}"]`);
        if (!radio.checked) radio.checked = true;
      }
    }
    followTone();
    spoken.show();
    document.body.dataset.frame = String(++frames);
    if (frames === 1) {
      window.kalderinoFirstDrawMs = performance.now();
      document.body.dataset.ready = '1';
    }
  }

  // Once the controls have rested: the picture at the layout's ratio again, the address and
  // what a screen reader is told of the picture.
  function settle() {
    settling = 0;
    drawAt(layout.ratio);
    place.write();
    spoken.settle();
  }

  // After every handler, which has drawn the new picture.
  function show() {
    present();
    clearTimeout(settling);
    settling = setTimeout(settle, bridge.settleMs());
  }

  // The picture drawn anew at `ratio` where it is on screen at another; before the first
  // picture only the ratio the first is drawn at. On a slow line the letters of a ratio may
  // still be on their way: then the layout draws and sizes the picture anew once they have
  // come, unless it has asked for another ratio in the meantime.
  function drawAt(ratio) {
    if (ratio === drawnAt) return;
    if (!load.glyphs(ratio)) {
      load.withGlyphs(ratio, () => {
        if (ratio === layout.ratio) layout.zoomed();
      });
      return;
    }
    drawnAt = ratio;
    bridge.drawAt(ratio, frames > 0);
    if (frames > 0) present();
  }

  const motion = play.playToggle(bridge, role('play'), bar.element, show);
  angle = controls.connect(table, (id, at) => {
    if (id === bar.control.id) {
      motion.stop();
      // A hand that moves the angle step after step, or a finger on the slider, draws each
      // step at the ratio of a moving picture (the next drawing is at it without a redraw).
      if (pressed || settling) {
        const ratio = layout.movingRatio();
        if (ratio !== drawnAt) bridge.drawAt(ratio, false);
        drawnAt = ratio;
      }
    }
    bridge.use(id, at);
    show();
    if (id !== bar.control.id) spoken.rename();
  });
  bar.element.addEventListener('pointerdown', () => { pressed = true; });
  for (const type of ['pointerup', 'pointercancel']) window.addEventListener(type, () => { pressed = false; });
  touch.angleButtons(angle, role('angle_down'), role('angle_up'));

  downloads.offer(role('snapshot'), role('picture_png'), canvas);
  copy.offer(bridge, role('copy_numbers'), () => spoken.say(speech.texts.copied));
  // A page may close only a window that a script opened; otherwise the browser keeps it open.
  quit.element.addEventListener('click', () => window.close());

  // A link names a setting; one that cannot be read opens the start state. One that names
  // another language starts the page anew in it.
  function followLink() {
    const fragment = place.read();
    if (speech.changedBy(fragment)) {
      location.reload();
      return;
    }
    bridge.open(language.settingIn(fragment));
    show();
    spoken.rename();
  }
  window.addEventListener('hashchange', followLink);
  const parts = {
    stage: byId(STAGE), below: role('below'), canvas, area: shell.pictureArea, panel: byId(quit.control.parent),
    hand: role('hand'), atHand: table.filter((c) => c.atHand).map((c) => byId(c.id)),
  };
  layout = new layouts.Layout({ client: CLIENT, picture: PICTURE, touch: TOUCH }, load.RATIOS, parts, drawAt, bridge.pictureSize);
  layout.apply();
  load.withGlyphs(layout.ratio, followLink);
}

Module.print = (text) => console.log(text);
// The compiled code stops where the browser has no WebAssembly or cannot compile it: the page
// says so instead of showing empty controls. Not every release of emscripten looks for
// WebAssembly before it uses it, so the page looks itself.
const sayWhatThePageNeeds = () => {
  shellParts().unable.hidden = false;
};
Module.onAbort = sayWhatThePageNeeds;
if (typeof WebAssembly !== 'object') sayWhatThePageNeeds();
Module.printErr = (text) => console.error(text);
// The compiled code starts at ratio 1, as the window does, whose letters come first.
Module.onRuntimeInitialized = () => load.withGlyphs(1, start);
