// SPDX-License-Identifier: GPL-3.0-or-later
// The firing angle in motion: the play toggle of the table of controls, or P, runs it by the
// compiled code's steps at the waits these give; the toggle or P again, a hidden page and the
// user's hand on the slider stop it where it stands (a move of the slider by mouse, finger,
// wheel or key calls `stop`; a press, wheel or key on it that moves nothing stops it here).
// It never starts by itself.

// The keys by which the slider moves, also where it cannot move further.
const BAR_KEYS = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'PageUp', 'PageDown'];

// `stepped` after each step, which has drawn the new picture.
export function playToggle(bridge, button, bar, stepped) {
  let running = false;
  let timer = 0;
  const step = () => {
    timer = setTimeout(step, bridge.playStep());
    stepped();
  };
  const set = (on) => {
    // Every step of the slider stops the play: the button's state is written only where it changes.
    if (button.getAttribute('aria-pressed') !== String(on)) button.setAttribute('aria-pressed', String(on));
    if (on === running) return;
    running = on;
    clearTimeout(timer);
    if (on) timer = setTimeout(step, bridge.playStart());
  };
  button.addEventListener('click', () => set(!running));
  // As the tone's T: no control of the page takes typed letters.
  document.addEventListener('keydown', (e) => {
    if (e.repeat || e.altKey || e.metaKey || e.ctrlKey) return;
    if ((e.key || '').toLowerCase() !== 'p') return;
    e.preventDefault();
    set(!running);
  });
  for (const type of ['pointerdown', 'wheel']) bar.addEventListener(type, () => set(false));
  bar.addEventListener('keydown', (e) => {
    if (BAR_KEYS.includes(e.key)) set(false);
  });
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) set(false);
  });
  set(false);
  return { stop: () => set(false) };
}
