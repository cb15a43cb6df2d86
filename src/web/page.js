// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the window: turns clicks, keys and the wheel into calls of the compiled
// window logic, copies its texts into the labels, shows its pixels on the canvas and keeps the
// setting in the address's fragment. Runs before the compiled code; starts once it is ready.
'use strict';

var Module = {
  onRuntimeInitialized: function () { kalderinoStart(); },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
};

// The size of the drawing area with its caption strip, as the exporter's picture.
var PICTURE_WIDTH = 751;
var PICTURE_HEIGHT = 714;

function kalderinoStart() {
  var byId = function (id) { return document.getElementById(id); };
  var context = byId('Bild').getContext('2d');
  var frames = 0;

  var use = Module.cwrap('kal_use', 'number', ['string', 'number']);
  var open = Module.cwrap('kal_open', 'number', ['string']);
  var text = function (which) { return UTF8ToString(Module._kal_text(which)); };

  // The user's decimal separator for the phase column, as the desktop takes the system's.
  var separator = '.';
  try {
    var parts = new Intl.NumberFormat(navigator.languages && navigator.languages.length
      ? navigator.languages : navigator.language).formatToParts(0.5);
    parts.forEach(function (p) { if (p.type === 'decimal') separator = p.value; });
  } catch (e) { /* an unknown language tag keeps the point */ }
  Module.ccall('kal_start', null, ['string'], [separator]);

  var tips = Module._kal_tooltip_count();
  for (var i = 0; i < tips; ++i) {
    var tip = UTF8ToString(Module._kal_tooltip_text(i));
    if (!tip) continue;
    var target = byId(UTF8ToString(Module._kal_tooltip_control(i)));
    target.title = tip;
    if (target.parentElement.tagName === 'LABEL') target.parentElement.title = tip;
  }

  var tone = toneControl(byId);

  // The address follows the picture, at most ten times a second: writing it costs a browser
  // more than drawing a step, and of a drag through the scroll bar only its end matters. The
  // body's data-fragment names the picture on screen at once. An address that someone else
  // changed meanwhile (a link typed in) is left alone: its hashchange is on its way.
  var address = location.hash.slice(1);  // as the page last wrote or followed it
  var address_written = -Infinity;
  var address_timer = 0;
  function write_address() {
    address_timer = 0;
    if (location.hash.slice(1) !== address) return;
    address = document.body.dataset.fragment;
    if (location.hash.slice(1) !== address) history.replaceState(null, '', '#' + address);
    address_written = performance.now();
  }
  function follow_address() {
    if (address_timer) return;
    var wait = address_written + 100 - performance.now();
    if (wait <= 0) write_address();
    else address_timer = setTimeout(write_address, wait);
  }

  var bar = byId('SB_alpha');
  function show() {
    var image = new ImageData(
      new Uint8ClampedArray(HEAPU8.buffer, Module._kal_pixels(), PICTURE_WIDTH * PICTURE_HEIGHT * 4),
      PICTURE_WIDTH, PICTURE_HEIGHT);
    context.putImageData(image, 0, 0);
    byId('Bfkt').textContent = text(0);
    byId('L_Info').textContent = text(1);
    byId('L_Fkt_text').textContent = text(2);
    document.body.dataset.fragment = text(3);
    follow_address();
    bar.value = String(Module._kal_value(0));
    byId('Reinzel_' + Module._kal_value(1)).checked = true;
    byId('Rbunt_' + Module._kal_value(2)).checked = true;
    tone.follow();
    document.body.dataset.frame = String(++frames);
    if (frames === 1) {
      window.kalderinoFirstDrawMs = performance.now();
      document.body.dataset.ready = '1';
    }
  }
  function control(name, value) {
    use(name, value || 0);
    show();
  }

  ['Bfktnr_zur', 'Bfktnr_vor', 'Bfkt', 'Bsummind_min', 'Bsummind_plu', 'Bger_unger', 'Bspek',
    'Bre_cos', 'Bre_phi', 'Bko_re', 'Bko_phi'].forEach(function (name) {
    byId(name).addEventListener('click', function () { control(name); });
  });
  ['Reinzel', 'Rbunt'].forEach(function (group) {
    document.querySelectorAll('input[name=' + group + ']').forEach(function (radio) {
      radio.addEventListener('change', function () {
        if (radio.checked) control(group, Number(radio.value));
      });
    });
  });

  // Like the window's scroll bar: every change of position redraws at once, while dragging
  // too; the wheel and the page keys move it by one degree.
  var position = Number(bar.value);
  function move_to(p) {
    p = Math.max(0, Math.min(180, p));
    bar.value = String(p);
    if (p === position) return;
    position = p;
    control('SB_alpha', p);
  }
  bar.addEventListener('input', function () { move_to(Number(bar.value)); });
  bar.addEventListener('wheel', function (e) {
    e.preventDefault();
    if (e.deltaY !== 0 || e.deltaX !== 0) move_to(position + ((e.deltaY || e.deltaX) > 0 ? 1 : -1));
  }, { passive: false });
  bar.addEventListener('keydown', function (e) {
    if (e.key === 'PageUp' || e.key === 'PageDown') {
      e.preventDefault();
      move_to(position + (e.key === 'PageDown' ? 1 : -1));
    }
  });

  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }
  // The snapshot asks nothing: the browser's download shows where it went and numbers a
  // second file of the same name itself.
  byId('Bhardcopy').addEventListener('click', function () {
    var pixels = context.getImageData(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT).data;
    download(new Blob([bitmap(pixels, PICTURE_WIDTH, PICTURE_HEIGHT)], { type: 'image/bmp' }),
      'KALDERINO01.BMP');
  });
  byId('Bhardcopy_png').addEventListener('click', function () {
    var picture = document.createElement('canvas');
    picture.width = PICTURE_WIDTH;
    picture.height = PICTURE_HEIGHT;
    picture.getContext('2d').drawImage(byId('Bild'), 0, 0);
    picture.toBlob(function (blob) { download(blob, 'KALDERINO01.png'); }, 'image/png');
  });
  // A page may close only a window that a script opened; otherwise the browser keeps it open.
  byId('Bende').addEventListener('click', function () { window.close(); });

  // A link names a setting; one that cannot be read opens the start state.
  function follow_link() {
    address = location.hash.slice(1);
    open(decodeURIComponent_or_raw(address));
    position = Module._kal_value(0);
    show();
  }
  window.addEventListener('hashchange', follow_link);
  follow_link();
}

// Plays loops of samples on the browser's audio thread, which goes on while the page draws.
// Every loop runs in phase with the context's clock (its sample i at the frames i, i + length,
// ... since time 0), so a new loop can take over at any moment: it fades in over the
// crossfade while every other fades out from where it stands, and their gains add up to one.
function TonePlayer(context) {
  this.context = context;
  this.rate = Module._kal_tone_rate();
  this.fade = Module._kal_tone_crossfade() / this.rate;
  this.voices = [];
}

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

// From a moment the audio thread has not rendered yet on: the loop `samples`, or silence
// for null.
TonePlayer.prototype.play = function (samples) {
  var context = this.context;
  var now = context.currentTime;
  var lead = 256 / context.sampleRate + (context.baseLatency || 0);
  var at = Math.ceil((now + lead) * context.sampleRate) / context.sampleRate;
  var end = at + this.fade;
  this.voices = this.voices.filter(function (v) {
    // Faded out, or fading in from a moment still to come: it would never be heard again.
    if ((v.to === 0 && v.t1 <= now) || (v.to === 1 && v.t0 >= at)) {
      silence(v, now);
      return false;
    }
    // The ramp to the gain at `at` lies on the running one, so the audio thread finds no
    // step whichever of these calls it sees first.
    var g = voiceGain(v, at);
    var param = v.gain.gain;
    param.linearRampToValueAtTime(g, at);
    param.cancelScheduledValues(at + 0.5 / context.sampleRate);
    param.linearRampToValueAtTime(0, end);
    v.from = g;
    v.to = 0;
    v.t0 = at;
    v.t1 = end;
    return true;
  });
  if (!samples) return;
  var buffer = context.createBuffer(1, samples.length, this.rate);
  buffer.copyToChannel(samples, 0);
  var source = context.createBufferSource();
  source.buffer = buffer;
  source.loop = true;
  var gain = context.createGain();
  gain.gain.setValueAtTime(0, at);
  gain.gain.linearRampToValueAtTime(1, end);
  source.connect(gain).connect(context.destination);
  source.start(at, (Math.round(at * this.rate) % samples.length) / this.rate);
  this.voices.push({ source: source, gain: gain, from: 0, to: 1, t0: at, t1: end });
};

TonePlayer.prototype.release = function () {
  var now = this.context.currentTime;
  this.voices.forEach(function (v) { silence(v, now); });
  this.voices = [];
};

// The tone button between the information line and the scroll bar, as in the window: starts
// and stops the tone of what the page shows, which follows every change while it plays; its
// context menu chooses the fundamental and between partial sum and waveform. The tests start
// it on a context of their own through window.kalderinoSound.
function toneControl(byId) {
  var button = byId('Bton');
  var menu = byId('Bton_menu');
  var soundText = function (which) { return UTF8ToString(Module._kal_sound_text(which)); };
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var f1 = Module._kal_fundamental(0);
  var waveform = 0;
  var playing = false;
  var context = null;  // the page's own, made inside the first click (browsers ask for one)
  var player = null;
  var resting = 0;

  function look() {
    button.setAttribute('aria-pressed', playing ? 'true' : 'false');
    button.title = button.disabled ? soundText(0)
      : UTF8ToString(Module._kal_sound_tip(playing ? 1 : 0, waveform, f1));
    menu.querySelectorAll('[role=menuitemradio]').forEach(function (item) {
      var chosen = item.dataset.f1 ? Number(item.dataset.f1) === f1 : Number(item.dataset.waveform) === waveform;
      item.setAttribute('aria-checked', chosen ? 'true' : 'false');
    });
  }
  function disable() {
    stop();
    button.disabled = true;
    look();
  }

  function follow(again) {
    if (!playing) return;
    var length = Module._kal_tone(waveform, f1, again ? 1 : 0);
    if (length < 0) return;
    var first = Module._kal_tone_samples() >> 2;
    player.play(length ? HEAPF32.subarray(first, first + length) : null);
  }
  function start(audio) {
    clearTimeout(resting);
    if (!player || player.context !== audio) player = new TonePlayer(audio);
    playing = true;
    follow(true);
    look();
  }
  // The tone fades out; the device rests once that has been played.
  function stop() {
    if (!playing) return;
    playing = false;
    player.play(null);
    var stopped = player;
    resting = setTimeout(function () {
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
          context = new AudioContextClass({ sampleRate: Module._kal_tone_rate() });
        } catch (e) {
          // Older engines take no options and play at the device's own rate.
          context = new AudioContextClass();
        }
        context.addEventListener('error', disable);
      }
      context.resume().catch(disable);
    } catch (e) {
      disable();
      return;
    }
    start(context);
  }

  function choice(label, tip, data, choose) {
    var item = document.createElement('button');
    item.type = 'button';
    item.setAttribute('role', 'menuitemradio');
    item.textContent = label;
    item.title = tip;
    Object.assign(item.dataset, data);
    item.addEventListener('click', function () {
      choose();
      close_menu();
      follow(false);
      look();
    });
    menu.appendChild(item);
  }
  function heading(text) {
    var h = document.createElement('div');
    h.className = 'heading';
    h.setAttribute('role', 'presentation');
    h.textContent = text;
    menu.appendChild(h);
  }
  heading(soundText(1));
  for (var i = 0; i < Module._kal_fundamental_count(); ++i) {
    (function (hz) {
      choice(UTF8ToString(Module._kal_fundamental_label(i)), UTF8ToString(Module._kal_fundamental_tip(i)),
        { f1: hz }, function () { f1 = hz; });
    })(Module._kal_fundamental(i));
  }
  heading(soundText(2));
  [0, 1].forEach(function (w) {
    choice(soundText(3 + 2 * w), soundText(4 + 2 * w), { waveform: w }, function () { waveform = w; });
  });

  function close_menu() {
    if (menu.hidden) return;
    menu.hidden = true;
    button.focus({ preventScroll: true });
  }
  // Where the pointer is, turned up or left where the window would cut it off.
  button.addEventListener('contextmenu', function (e) {
    e.preventDefault();
    menu.hidden = false;
    var x = e.pageX, y = e.pageY;
    if (x + menu.offsetWidth > window.scrollX + window.innerWidth) x -= menu.offsetWidth;
    if (y + menu.offsetHeight > window.scrollY + window.innerHeight) y -= menu.offsetHeight;
    menu.style.left = Math.max(0, x) + 'px';
    menu.style.top = Math.max(0, y) + 'px';
    menu.focus({ preventScroll: true });
  });
  document.addEventListener('pointerdown', function (e) {
    if (!menu.contains(e.target)) close_menu();
  });
  window.addEventListener('blur', close_menu);
  menu.addEventListener('keydown', function (e) {
    var items = Array.prototype.slice.call(menu.querySelectorAll('[role=menuitemradio]'));
    var at = items.indexOf(document.activeElement);
    if (e.key === 'Escape') {
      close_menu();
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      var step = e.key === 'ArrowDown' ? 1 : items.length - 1;
      items[at < 0 ? (step === 1 ? 0 : items.length - 1) : (at + step) % items.length].focus();
    } else {
      return;
    }
    e.preventDefault();
  });

  button.addEventListener('click', toggle);
  // The window's shortcut is Ctrl+T, which a browser tab keeps for a new tab; where a browser
  // does hand it over (full screen, kiosk) it works, and T alone works everywhere, as no
  // control of the page takes typed letters.
  document.addEventListener('keydown', function (e) {
    if (e.repeat || e.altKey || e.metaKey || (e.ctrlKey && e.shiftKey)) return;
    if ((e.key || '').toLowerCase() !== 't') return;
    e.preventDefault();
    toggle();
  });

  if (!AudioContextClass) button.disabled = true;
  look();
  window.kalderinoSound = { start: start, stop: stop };
  return { follow: function () { follow(false); } };
}

// The fragment as typed; a broken percent escape stays as it is and is then not read.
function decodeURIComponent_or_raw(s) {
  try { return decodeURIComponent(s); } catch (e) { return s; }
}

// An uncompressed 24-bit Windows bitmap, rows bottom-up, each padded to four bytes.
function bitmap(rgba, width, height) {
  var stride = (width * 3 + 3) & ~3;
  var size = 54 + stride * height;
  var out = new Uint8Array(size);
  var view = new DataView(out.buffer);
  out[0] = 0x42; out[1] = 0x4d;                  // "BM"
  view.setUint32(2, size, true);
  view.setUint32(10, 54, true);                  // where the pixels start
  view.setUint32(14, 40, true);                  // BITMAPINFOHEADER
  view.setInt32(18, width, true);
  view.setInt32(22, height, true);
  view.setUint16(26, 1, true);                   // planes
  view.setUint16(28, 24, true);                  // bits per pixel
  view.setUint32(34, stride * height, true);     // no compression (offset 30 stays 0)
  view.setInt32(38, 3780, true);                 // 96 dpi
  view.setInt32(42, 3780, true);
  for (var y = 0; y < height; ++y) {
    var row = 54 + (height - 1 - y) * stride;
    for (var x = 0; x < width; ++x) {
      var s = 4 * (y * width + x);
      out[row + 3 * x] = rgba[s + 2];
      out[row + 3 * x + 1] = rgba[s + 1];
      out[row + 3 * x + 2] = rgba[s];
    }
  }
  return out;
}
