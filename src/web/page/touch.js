// SPDX-License-Identifier: GPL-3.0-or-later
// The firing angle by finger: the slider follows a finger from its first movement (a browser's
// own range input waits for a slop of about 15 pixels and then jumps), a tap on its track goes
// to that place, and the touch layout's -1 and +1 buttons step once per tap.

// A range input's thumb, which the browser keeps inside the track: its middle runs from half a
// thumb after the track's start to half a thumb before its end.
const THUMB = 16;

export function angleButtons(angle, minus, plus) {
  minus.addEventListener('click', () => angle.moveTo(angle.position - 1));
  plus.addEventListener('click', () => angle.moveTo(angle.position + 1));

  const bar = angle.bar;
  // The browser's own range input moves its thumb after the finger too, from where the finger
  // is rather than from where it began, laying the page out at every move: it is left out.
  bar.addEventListener('touchmove', (e) => {
    if (e.cancelable) e.preventDefault();
  }, { passive: false });
  bar.addEventListener('pointerdown', (down) => {
    if (down.pointerType === 'mouse' || !down.isPrimary) return;
    down.preventDefault();
    bar.setPointerCapture(down.pointerId);
    // The track is measured once: a measure after the slider has moved would make the browser
    // lay the page out again for each move.
    const box = bar.getBoundingClientRect();
    const degreesPerPixel = Number(bar.max) / Math.max(1, box.width - THUMB);
    const from = { x: down.clientX, position: angle.position };
    let moved = false;
    // The browser hands over a finger's moves just before an animation frame, at times two in
    // one: the slider and the angle go to the newest in that frame's callback, once.
    let to = 0;
    let frame = 0;
    const move = (e) => {
      moved = true;
      to = from.position + Math.round((e.clientX - from.x) * degreesPerPixel);
      frame = frame || requestAnimationFrame(() => {
        frame = 0;
        angle.moveTo(to);
      });
    };
    const end = (e) => {
      bar.removeEventListener('pointermove', move);
      bar.removeEventListener('pointerup', end);
      bar.removeEventListener('pointercancel', end);
      if (moved || e.type !== 'pointerup') return;
      angle.moveTo(Math.round((e.clientX - box.left - THUMB / 2) * degreesPerPixel));
    };
    bar.addEventListener('pointermove', move);
    bar.addEventListener('pointerup', end);
    bar.addEventListener('pointercancel', end);
  });
}
