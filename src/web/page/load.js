// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks of the page's file (src/web/assemble.mjs), each deflated and in base64: the
// compiled code, which comes before the script and goes to the compiled code's loader before it
// compiles, and the letters of each ratio the picture can be drawn at, which come after the
// script, the smallest ratio first, each in a script of its own that passes them on as it
// arrives (kalderinoGlyphs). So on a slow line the page starts once the code and the letters of
// its screen's ratio are in, while the rest is still on its way.
import { bridge } from './bridge.js';
import { inflate } from './inflate.js';
import { shellParts } from './shell.js';

function unpack(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return inflate(bytes);
}

const code = shellParts().code;
Module.wasmBinary = unpack(code.textContent);
// The ratios whose letters the file carries, ascending.
export const RATIOS = code.dataset.ratios.split(' ').map(Number);

// The letters that have come, unpacked and handed to the compiled code only once the picture
// needs them; the ratios it has; what waits for letters still on their way. Nothing waits
// before the compiled code runs.
const come = new Map();
const handed = new Set();
const waiting = [];

window.kalderinoGlyphs = (ratio, text) => {
  come.set(ratio, text);
  for (const w of waiting.filter((x) => x.ratio === ratio)) {
    waiting.splice(waiting.indexOf(w), 1);
    glyphs(ratio);
    w.action();
  }
};

// Whether the compiled code has the letters of `ratio`, given to it now if they have come.
export function glyphs(ratio) {
  if (!handed.has(ratio) && come.has(ratio)) {
    bridge.glyphs(ratio, unpack(come.get(ratio)));
    handed.add(ratio);
  }
  return handed.has(ratio);
}

// Runs `action` once the compiled code has the letters of `ratio`: now, or when they come.
export function withGlyphs(ratio, action) {
  if (glyphs(ratio)) action();
  else waiting.push({ ratio, action });
}
