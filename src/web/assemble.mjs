// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the page's one file: the shell with, where it says {{{ SCRIPT }}}, the compiled code in
// a block of its own, the script, and after it the letters of each ratio in blocks of their own,
// the smallest ratio first. A browser runs an inline script as soon as its end tag has come, so
// on a slow line the page starts once the code and the letters of its screen's ratio are in,
// while the rest is still on its way (page/load.js). Each block is deflated, since a server may
// send the file as it is, and in base64, which holds no character that could end a script.
// Usage: node assemble.mjs SHELL SCRIPT WASM TABLES OUTPUT RATIO...
//   TABLES the folder of ratio-R.bin for each RATIO R
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [shellFile, scriptFile, wasmFile, tables, output, ...ratios] = process.argv.slice(2);
if (ratios.length === 0) throw new Error('usage: node assemble.mjs SHELL SCRIPT WASM TABLES OUTPUT RATIO...');

const packed = (file) => zlib.deflateRawSync(fs.readFileSync(file), { level: 9 }).toString('base64');

// A script that held the end of a script element, or the start of a comment that would hide
// it, would end early or swallow the rest of the page.
const script = fs.readFileSync(scriptFile, 'utf8');
if (/<\/script|<!--/i.test(script)) throw new Error(`${scriptFile} holds "</script" or "<!--"`);

const blocks = [
  `<script type="application/octet-stream" id="Programm" data-ratios="${ratios.join(' ')}">${packed(wasmFile)}</script>`,
  `<script>\n${script}</script>`,
  ...ratios.map((r) => `<script>kalderinoGlyphs(${Number(r)}, "${packed(path.join(tables, `ratio-${r}.bin`))}")</script>`),
];
const shell = fs.readFileSync(shellFile, 'utf8');
const [before, after, ...more] = shell.split('{{{ SCRIPT }}}');
if (after === undefined || more.length) throw new Error(`${shellFile} must say {{{ SCRIPT }}} once`);
fs.writeFileSync(`${output}.new`, before + blocks.join('\n') + after);
fs.renameSync(`${output}.new`, output);
