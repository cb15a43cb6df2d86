// SPDX-License-Identifier: GPL-3.0-or-later
// The calls of the compiled code, by name. Text goes in through the compiled code's own input
// buffer with its length beside it: nothing longer than the buffer can reach the compiled code,
// and a NUL is a character like any other instead of the end of the text.

import { CONTROLS } from 'kalderino-interface';

const encoder = new TextEncoder();

// Writes `text` as UTF-8 into the input buffer; its length in bytes, or -1 if it does not fit.
function put(text) {
  const at = Module._kal_input();
  const { read, written } = encoder.encodeInto(text, HEAPU8.subarray(at, at + Module._kal_input_capacity()));
  return read === text.length ? written : -1;
}

const text = (pointer) => UTF8ToString(pointer);
const json = (pointer) => JSON.parse(UTF8ToString(pointer));
const pictureSize = () => ({ width: Module._kal_picture_width(), height: Module._kal_picture_height() });

export const bridge = {
  // Creates the window as the desktop does when it starts and is first shown.
  start: (decimalSeparator) => Module._kal_start(put(decimalSeparator)),
  // A control of the table used, with the item or position for a radio group or the scroll
  // bar; false for a control the compiled code does not handle.
  use: (id, value = 0) => Module._kal_use(put(id), value) === 1,
  // The firing angle in motion: start gives the wait in milliseconds for the first step, and
  // each step moves the angle and gives the wait for the next.
  playStart: () => Module._kal_play_start(performance.now()),
  playStep: () => Module._kal_play_step(performance.now()),
  // Opens the setting a link names, the start state for one that cannot be read or is too long
  // for any setting; whether it could be read.
  open: (fragment) => Module._kal_open(put(fragment)) === 1,

  // The code of the language the program speaks that one of the user's languages asks for
  // ("en-GB", "EN": "en"), '' for one it does not speak.
  spokenLanguage: (tag) => text(Module._kal_spoken_language(put(tag))),
  // Chooses the language of every text, a code of spokenLanguage (German for ''), before start;
  // its code.
  language: (code) => text(Module._kal_language(put(code))),
  // The page's own texts in that language ({title, copied, picture, controls, numbers}) and the
  // languages under their own names ({languages: [{code, name}, ...]}).
  pageTexts: () => json(Module._kal_page_texts()),
  // The table of controls: each row as the description of the interface has it, with its texts
  // in the page's language.
  controls() {
    const texts = json(Module._kal_control_texts());
    return CONTROLS.map((c, row) => Object.assign({}, c, texts[row]));
  },
  // The caption that the output at `row` of the table shows, and the item or position that the
  // control at `row` shows.
  output: (row) => text(Module._kal_output(row)),
  shown: (row) => Module._kal_shown(row),
  fragment: () => text(Module._kal_fragment()),
  // The picture in words ({view, title, state, name, description}), its coefficient table
  // while the spectrum is shown ({leftHead, rightHead, rows: [[left, right], ...], said: the
  // rows as a screen reader should say them}, else null), its numbers as tab-separated text
  // and the firing angle in words.
  pictureWords: () => json(Module._kal_picture_words()),
  table: () => json(Module._kal_table()),
  numbersText: () => text(Module._kal_numbers_text()),
  angleText: () => text(Module._kal_angle_text()),
  // What a screen reader says for a control; once the controls have rested settleMs, what it
  // announces of the picture ('' for nothing new since the last call).
  spokenName: (id) => text(Module._kal_spoken_name(put(id))),
  settleMs: () => Module._kal_settle_ms(),
  settled: () => text(Module._kal_settled()),
  // Hands over the letters of a device pixel ratio, the bytes of its glyph table; drawAt(ratio)
  // draws the picture anew at a ratio whose letters it has, or only chooses it for the next
  // drawing when `redraw` is false.
  glyphs(ratio, bytes) {
    const at = Module._kal_glyph_table(ratio, bytes.length);
    if (!at) throw new Error(`the letters of ratio ${ratio} came twice`);
    HEAPU8.set(bytes, at);
  },
  drawAt: (ratio, redraw) => Module._kal_ratio(ratio, redraw ? 1 : 0) === 1,
  // The drawing area with its caption strip as an ImageData in device pixels at the ratio drawn
  // at, over a view of the compiled code's memory that the next call may overwrite.
  pictureSize,
  picture() {
    const { width, height } = pictureSize();
    return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Module._kal_pixels(), width * height * 4), width, height);
  },

  soundTexts: () => json(Module._kal_sound_texts()),
  soundTip: (playing, waveform, f1) => text(Module._kal_sound_tip(playing ? 1 : 0, waveform, f1)),
  toneRate: () => Module._kal_tone_rate(),
  toneCrossfade: () => Module._kal_tone_crossfade(),
  // The loop of the tone on screen, null when it is silent, undefined when it is the loop made
  // last and `again` is false.
  tone(waveform, f1, again) {
    const length = Module._kal_tone(waveform, f1, again ? 1 : 0);
    if (length < 0) return undefined;
    if (length === 0) return null;
    const first = Module._kal_tone_samples() >> 2;
    return HEAPF32.subarray(first, first + length);
  },
};
