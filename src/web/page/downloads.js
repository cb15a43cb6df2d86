// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot of the drawing area as a bitmap file, as the window saves it, and as a PNG.

// An uncompressed 24-bit Windows bitmap, rows bottom-up, each padded to four bytes.
function bitmap(rgba, width, height) {
  const stride = (width * 3 + 3) & ~3;
  const size = 54 + stride * height;
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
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
  for (let y = 0; y < height; ++y) {
    const row = 54 + (height - 1 - y) * stride;
    for (let x = 0; x < width; ++x) {
      const s = 4 * (y * width + x);
      out[row + 3 * x] = rgba[s + 2];
      out[row + 3 * x + 1] = rgba[s + 1];
      out[row + 3 * x + 2] = rgba[s];
    }
  }
  return out;
}

function download(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

// The snapshot asks nothing: the browser's download shows where it went and numbers a second
// file of the same name itself. `canvas` holds the picture in the device pixels of the screen,
// as the window's snapshot does.
export function offer(bitmapButton, pngButton, canvas) {
  bitmapButton.addEventListener('click', () => {
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    download(new Blob([bitmap(pixels, canvas.width, canvas.height)], { type: 'image/bmp' }), 'KALDERINO01.BMP');
  });
  pngButton.addEventListener('click', () => canvas.toBlob((blob) => download(blob, 'KALDERINO01.png'), 'image/png'));
}
