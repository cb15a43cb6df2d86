// SPDX-License-Identifier: GPL-3.0-or-later
// The page's pure logic in Node, without a browser: the link's fragment as typed, the language
// it asks for, and the layout's arithmetic. The expected figures are worked out by hand; the
// inflater's come from Node's own deflater, which the build packs the page's blocks with.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import zlib from 'node:zlib';

import { decoded } from '../../src/web/page/address.js';
import { inflate } from '../../src/web/page/inflate.js';
import { askedIn, settingIn } from '../../src/web/page/language.js';
import { scaleAt, step, touchFit, windowFit } from '../../src/web/page/layout.js';

test('a fragment is decoded, and one with a broken escape stays as typed', () => {
  for (const [typed, meant] of [
    ['fkt=2&alpha=90', 'fkt=2&alpha=90'],
    ['view=spek%20', 'view=spek '],
    ['lang=de&x=%C3%A4', 'lang=de&x=ä'],
    ['alpha=9%', 'alpha=9%'],
    ['x=%E0%A4%A', 'x=%E0%A4%A'],
  ])
    assert.equal(decoded(typed), meant, typed);
});

test('the language is the fragment\'s whole key lang, and the setting is the rest', () => {
  for (const [fragment, asked, setting] of [
    ['lang=en', 'en', ''],
    ['fkt=1&lang=de&alpha=30', 'de', 'fkt=1&alpha=30'],
    ['fkt=1&alpha=30', null, 'fkt=1&alpha=30'],
    ['xlang=en&fkt=2', null, 'xlang=en&fkt=2'],
    ['fkt=2&lang=', '', 'fkt=2'],
  ]) {
    assert.equal(askedIn(fragment), asked, fragment);
    assert.equal(settingIn(fragment), setting, fragment);
  }
});

test('the picture is drawn at the largest ratio at or below the wanted one', () => {
  const ratios = [1, 1.5, 2, 3];
  for (const [wanted, ratio] of [[0.5, 1], [1, 1], [1.75, 1.5], [2 - 1e-12, 2], [2.5, 2], [8, 3]])
    assert.equal(step(ratios, wanted), ratio, String(wanted));
  // Scaled to 0.9 on a screen of 2: 1.8 device pixels wanted, 1.5 drawn, so the layout shrinks
  // to 0.75 and the picture covers its device pixels exactly. Below the first ratio the picture
  // is drawn at it and shown smaller; above 1 on a screen of 1 the layout keeps scale 1.
  for (const [fit, dpr, base, scale] of [[0.9, 2, 1.5, 0.75], [0.8, 1, 1, 0.8], [1.2, 1, 1, 1], [1.5, 2, 3, 1.5]])
    assert.deepEqual(scaleAt(ratios, fit, dpr), { base, scale }, `${fit} at ${dpr}`);
});

test('the window layout fits the client area and the row below; the touch layout its picture', () => {
  const client = { width: 1016, height: 714 };
  const picture = { width: 751, height: 714 };
  const touch = { target: 44, gap: 4, panelWidth: 300, panelHeight: 150 };
  // The client area and a row of 40 below it.
  assert.equal(windowFit(1016, 754, 40, client), 1);
  assert.equal(windowFit(2032, 754, 40, client), 1);
  assert.equal(windowFit(508, 2000, 40, client), 0.5);
  // Landscape 1400 x 800: 1088 x 744 beside the panel of 300 and under the angle row of 44,
  // with three gaps of 4 each way; the height decides, 744 / 714.
  assert.equal(touchFit(1400, 800, true, picture, touch), 744 / 714);
  // Portrait 400 x 900: 392 wide between two gaps; 594 high under the angle row, the two rows
  // at hand (2 x 44 + 4), the panel's 150 and five gaps; the width decides, 392 / 751.
  assert.equal(touchFit(400, 900, false, picture, touch), 392 / 751);
  assert.equal(touchFit(100, 100, false, picture, touch), 0.1);
});

test('deflated bytes come back whole: stored blocks, fixed codes and their own, one after the other', () => {
  // Bytes that do not compress (xorshift32), which the deflater stores as they are.
  let seed = 1;
  const noise = Buffer.alloc(100000, 0).map(() => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return seed & 0xff;
  });
  const text = Buffer.from('Die Fourier-Reihe eines angeschnittenen Sinus, n = 30. '.repeat(3000));
  const table = fs.readFileSync(new URL('../../src/glyphs/tables/ratio-1.5.bin', import.meta.url));
  for (const [what, bytes, options] of [
    ['nothing', Buffer.alloc(0), { level: 9 }],
    ['one byte', Buffer.from('x'), { level: 9 }],
    ['noise', noise, { level: 9 }],
    ['text, fixed codes', text.subarray(0, 400), { level: 9, strategy: zlib.constants.Z_FIXED }],
    ['text, own codes', text, { level: 9 }],
    ['text and noise, level 1', Buffer.concat([text, noise, text]), { level: 1 }],
    ['a glyph table', table, { level: 9 }],
  ])
    assert.deepEqual(Buffer.from(inflate(zlib.deflateRawSync(bytes, options))), bytes, what);
});

test('deflated bytes cut short or broken fail to unpack', () => {
  const deflated = zlib.deflateRawSync(Buffer.from('Zündwinkel '.repeat(500)), { level: 9 });
  assert.throws(() => inflate(deflated.subarray(0, deflated.length - 3)), /end early/);
  assert.throws(() => inflate(Uint8Array.of(0x07)), /unknown kind/);
  assert.throws(() => inflate(Uint8Array.of(0x01, 0x05, 0x00, 0x00, 0x00)), /broken length/);
});
