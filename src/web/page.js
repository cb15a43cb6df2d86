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
    var target = byId(UTF8ToString(Module._kal_tooltip_control(i)));
    var tip = UTF8ToString(Module._kal_tooltip_text(i));
    target.title = tip;
    if (target.parentElement.tagName === 'LABEL') target.parentElement.title = tip;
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
    var fragment = text(3);
    if (location.hash.slice(1) !== fragment) history.replaceState(null, '', '#' + fragment);
    bar.value = String(Module._kal_value(0));
    byId('Reinzel_' + Module._kal_value(1)).checked = true;
    byId('Rbunt_' + Module._kal_value(2)).checked = true;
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
    open(decodeURIComponent_or_raw(location.hash.slice(1)));
    position = Module._kal_value(0);
    show();
  }
  window.addEventListener('hashchange', follow_link);
  follow_link();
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
