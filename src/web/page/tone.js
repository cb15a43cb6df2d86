// SPDX-License-Identifier: GPL-3.0-or-later
// The tone button between the information line and the scroll bar, as in the window: starts
// and stops the tone of what the page shows, which follows every change while it plays; its
// context menu chooses the fundamental and between partial sum and waveform. The loops come
// from the compiled code and play through Web Audio.

// How long a finger rests on the tone button to open its menu.
const LONG_PRESS_MS = 500;

// A voice's gain as its last ramp sets it: `from` at t0 to `to` at t1, straight in between.
function voiceGain(v, t) {
  if (t <= v.t0) return v.from;
  if (t >= v.t1) return v.to;
  return v.from + (v.to - v.from) * (t - v.t0) / (v.t1 - v.t0);
}

function silence(v, when) {
  v.source.stop(when);
  v.source.disconnect();
  v.gain.disconnect();
}

// Plays loops of samples on the browser's audio thread, which goes on while the page draws.
// Every loop runs in phase with the context's clock (its sample i at the frames i, i + length,
// ... since time 0), so a new loop can take over at any moment: it fades in over the
// crossfade while the one before fades out from where it stands, and their gains add up to
// one. At most those two are alive at once: a loop that comes during a crossfade waits for the
// fading one to end, and only the last of those that came meanwhile plays then, so that a
// quick drag neither piles up sources nor keeps a fade from ever ending.
class TonePlayer {
  constructor(context, rate, crossfade) {
    this.context = context;
    this.rate = rate;
    this.fade = crossfade / rate;
    this.voices = [];
    this.waiting = undefined;  // the loop (or silence) that waits for the crossfade's end
  }

  // From a moment the audio thread has not rendered yet on: the loop `samples`, or silence
  // for null.
  play(samples) {
    const context = this.context;
    const now = context.currentTime;
    const lead = 256 / context.sampleRate + (context.baseLatency || 0);
    const at = Math.ceil((now + lead) * context.sampleRate) / context.sampleRate;
    this.waiting = undefined;
    if (samples && this.voices.length >= 2) {
      this.waiting = samples;
      return;
    }
    const end = at + this.fade;
    for (const v of this.voices) {
      if (v.to === 0) continue;
      // The ramp to the gain at `at` lies on the running one, so the audio thread finds no
      // step whichever of these calls it sees first.
      const g = voiceGain(v, at);
      const param = v.gain.gain;
      param.linearRampToValueAtTime(g, at);
      param.cancelScheduledValues(at + 0.5 / context.sampleRate);
      param.linearRampToValueAtTime(0, end);
      v.source.stop(end);
      Object.assign(v, { from: g, to: 0, t0: at, t1: end });
    }
    if (samples) this.start(samples, at, end);
  }

  // The loop `samples`, fading in from t0 to t1.
  start(samples, t0, t1) {
    const context = this.context;
    const buffer = context.createBuffer(1, samples.length, this.rate);
    buffer.copyToChannel(samples, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = true;
    const gain = context.createGain();
    gain.gain.setValueAtTime(0, t0);
    gain.gain.linearRampToValueAtTime(1, t1);
    source.connect(gain).connect(context.destination);
    source.start(t0, (Math.round(t0 * this.rate) % samples.length) / this.rate);
    const voice = { source, gain, from: 0, to: 1, t0, t1 };
    source.addEventListener('ended', () => {
      source.disconnect();
      gain.disconnect();
      this.voices = this.voices.filter((v) => v !== voice);
      if (this.waiting !== undefined) this.play(this.waiting);
    });
    this.voices.push(voice);
  }

  release() {
    const now = this.context.currentTime;
    for (const v of this.voices) silence(v, now);
    this.voices = [];
    this.waiting = undefined;
  }
}

// The tone button `button` showing `icon`, with its context menu `menu`. The tests start it on a
// context of their own through window.kalderinoSound. Returns what the page calls after every
// change.
export function toneButton(bridge, button, icon, menu) {
  button.setAttribute('aria-haspopup', 'menu');
  button.append(icon);
  const texts = bridge.soundTexts();
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  let f1 = texts.fundamentals[0].f1;
  let waveform = 0;
  let playing = false;
  let context = null;  // the page's own, made inside the first click (browsers ask for one)
  let player = null;
  let resting = 0;

  function look() {
    button.setAttribute('aria-pressed', playing ? 'true' : 'false');
    button.title = button.disabled ? texts.noDevice : bridge.soundTip(playing, waveform, f1);
    for (const item of menu.querySelectorAll('[role=menuitemradio]')) {
      const chosen = item.dataset.f1 ? Number(item.dataset.f1) === f1 : Number(item.dataset.waveform) === waveform;
      item.setAttribute('aria-checked', chosen ? 'true' : 'false');
    }
  }
  function disable() {
    stop();
    button.disabled = true;
    look();
  }

  function follow(again) {
    if (!playing) return;
    const samples = bridge.tone(waveform, f1, again);
    if (samples !== undefined) player.play(samples);
  }
  function start(audio) {
    clearTimeout(resting);
    if (!player || player.context !== audio) player = new TonePlayer(audio, bridge.toneRate(), bridge.toneCrossfade());
    playing = true;
    follow(true);
    look();
  }
  // The tone fades out; the device rests once that has been played.
  function stop() {
    if (!playing) return;
    playing = false;
    player.play(null);
    const stopped = player;
    resting = setTimeout(() => {
      stopped.release();
      if (stopped.context === context) context.suspend();
    }, 250);
    look();
  }
  function toggle() {
    if (button.disabled) return;
    if (playing) {
      stop();
      return;
    }
    try {
      if (!context) {
        try {
          context = new AudioContextClass({ sampleRate: bridge.toneRate() });
        } catch {
          // Older engines take no options and play at the device's own rate.
          context = new AudioContextClass();
        }
        context.addEventListener('error', disable);
      }
      context.resume().catch(disable);
    } catch {
      disable();
      return;
    }
    start(context);
  }

  function closeMenu() {
    if (menu.hidden) return;
    menu.hidden = true;
    button.focus({ preventScroll: true });
  }
  function choice(label, tip, data, choose) {
    const item = document.createElement('button');
    item.type = 'button';
    item.setAttribute('role', 'menuitemradio');
    item.textContent = label;
    item.title = tip;
    Object.assign(item.dataset, data);
    item.addEventListener('click', () => {
      choose();
      closeMenu();
      follow(false);
      look();
    });
    menu.appendChild(item);
  }
  function heading(text) {
    const h = document.createElement('div');
    h.className = 'heading';
    h.setAttribute('role', 'presentation');
    h.textContent = text;
    menu.appendChild(h);
  }
  heading(texts.fundamentalHeading);
  for (const c of texts.fundamentals) choice(c.label, c.tip, { f1: c.f1 }, () => { f1 = c.f1; });
  heading(texts.sourceHeading);
  choice(texts.partialSumLabel, texts.partialSumTip, { waveform: 0 }, () => { waveform = 0; });
  choice(texts.waveformLabel, texts.waveformTip, { waveform: 1 }, () => { waveform = 1; });

  // Where the pointer is, turned up or left where the part of the page on screen would cut it
  // off, and inside that part at any zoom.
  function openMenu(x, y) {
    menu.hidden = false;
    const v = window.visualViewport || { pageLeft: window.scrollX, pageTop: window.scrollY, width: window.innerWidth, height: window.innerHeight };
    if (x + menu.offsetWidth > v.pageLeft + v.width) x -= menu.offsetWidth;
    if (y + menu.offsetHeight > v.pageTop + v.height) y -= menu.offsetHeight;
    menu.style.left = Math.max(v.pageLeft, Math.min(x, v.pageLeft + v.width - menu.offsetWidth)) + 'px';
    menu.style.top = Math.max(v.pageTop, Math.min(y, v.pageTop + v.height - menu.offsetHeight)) + 'px';
    menu.focus({ preventScroll: true });
  }
  button.addEventListener('contextmenu', (e) => {
    e.preventDefault();
    openMenu(e.pageX, e.pageY);
  });
  // A long press opens the menu too, where no context menu comes (a finger on some systems);
  // the tap that ends it then leaves the tone as it is.
  let pressing = null;
  let pressed = false;
  const release = () => clearTimeout(pressing);
  button.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse') return;
    pressed = false;
    release();
    pressing = setTimeout(() => {
      pressed = true;
      openMenu(e.pageX, e.pageY);
    }, LONG_PRESS_MS);
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) button.addEventListener(type, release);
  document.addEventListener('pointerdown', (e) => {
    if (!menu.contains(e.target)) closeMenu();
  });
  window.addEventListener('blur', closeMenu);
  menu.addEventListener('keydown', (e) => {
    const items = [...menu.querySelectorAll('[role=menuitemradio]')];
    const at = items.indexOf(document.activeElement);
    if (e.key === 'Escape') {
      closeMenu();
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      const step = e.key === 'ArrowDown' ? 1 : items.length - 1;
      items[at < 0 ? (step === 1 ? 0 : items.length - 1) : (at + step) % items.length].focus();
    } else {
      return;
    }
    e.preventDefault();
  });

  button.addEventListener('click', () => {
    if (pressed) pressed = false;
    else toggle();
  });
  // The window's shortcut is Ctrl+T, which a browser tab keeps for a new tab; where a browser
  // does hand it over (full screen, kiosk) it works, and T alone works everywhere, as no
  // control of the page takes typed letters.
  document.addEventListener('keydown', (e) => {
    if (e.repeat || e.altKey || e.metaKey || (e.ctrlKey && e.shiftKey)) return;
    if ((e.key || '').toLowerCase() !== 't') return;
    e.preventDefault();
    toggle();
  });

  if (!AudioContextClass) button.disabled = true;
  look();
  window.kalderinoSound = { start, stop };
  return () => follow(false);
}
