// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's Firefox: opened from file:// at a fragment, headless, screenshotted by
// Firefox itself; the drawing area must be the exporter's picture of that setting (up to the
// tie classes, which web_tie_check sorts out). The information line, the tone button and the
// scroll bar lie over the drawing area's bottom rows, in the page as in the window, so a
// screenshot shows them there: those rectangles are taken from the exporter's picture.
// Usage: node firefox_smoke.js WEB_TIE_CHECK KALDERINO_EXPORT [page.html]
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');
const { startTieCheck } = require('./checks');

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
// A window the page's own size, client area and the row below it, which it fills at 100 %
// from the top-left corner.
const PAGE_WIDTH = 1016;
const PAGE_HEIGHT = 786;
const FRAGMENT = 'f=1&alpha=60&n=30&harm=1&view=function&form=cos-sin&scheme=1';
const EXPORT_ARGS = ['picture', '--function', '1', '--alpha', '60', '--n', '30', '--harmonics',
  '--view', 'function', '--scheme', '1'];
// P_Info_unten, Bton and SB_alpha with their frames: [left, top, right, bottom], right and
// bottom excluded.
const CONTROLS = [[0, 680, 334, 714], [333, 684, 357, 708], [358, 682, 722, 710]];

async function main() {
  const [checker, exporter] = process.argv.slice(2, 4);
  const file = b.pagePath(process.argv.slice(4));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kalderino-firefox-'));
  const shot = path.join(work, 'shot.png');
  const profile = path.join(work, 'profile');
  fs.mkdirSync(profile);
  // German, as the Chromium tests ask for it: the exporter's picture has German texts.
  fs.writeFileSync(path.join(profile, 'user.js'), 'user_pref("intl.accept_languages", "de-CH");\n');
  const run = spawnSync(FIREFOX, ['--headless', '--no-remote', '--profile', profile, `--window-size=${PAGE_WIDTH},${PAGE_HEIGHT}`,
    '--screenshot', shot, b.pageUrl(file, FRAGMENT)], { encoding: 'utf8', timeout: 120000, env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' } });
  if (!fs.existsSync(shot)) {
    console.log(`FAIL: Firefox left no screenshot (status ${run.status}):\n${run.stderr}`);
    process.exit(1);
  }
  const png = b.decodePng(fs.readFileSync(shot));
  console.log(`Firefox screenshot ${png.width} x ${png.height}`);
  if (png.width < b.PICTURE_WIDTH || png.height < b.PICTURE_HEIGHT) {
    console.log('FAIL: the screenshot is smaller than the drawing area');
    process.exit(1);
  }
  const area = Buffer.alloc(b.PICTURE_WIDTH * b.PICTURE_HEIGHT * 4);
  for (let y = 0; y < b.PICTURE_HEIGHT; y++)
    png.rgba.copy(area, y * b.PICTURE_WIDTH * 4, y * png.width * 4, (y * png.width + b.PICTURE_WIDTH) * 4);
  const nativeFile = path.join(work, 'native.png');
  spawnSync(exporter, [...EXPORT_ARGS, '--output', nativeFile]);
  const native = b.decodePng(fs.readFileSync(nativeFile));
  for (const [left, top, right, bottom] of CONTROLS)
    for (let y = top; y < bottom; y++)
      native.rgba.copy(area, (y * b.PICTURE_WIDTH + left) * 4, (y * native.width + left) * 4, (y * native.width + right) * 4);

  const tieCheck = startTieCheck(checker, work);
  await tieCheck.send(FRAGMENT, area);
  const code = await tieCheck.end();
  if (code === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`FAIL: Firefox's picture differs from the exporter's; screenshot in ${work}`);
  process.exit(code === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
