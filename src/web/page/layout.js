// SPDX-License-Identifier: GPL-3.0-or-later
// The page's geometry in any browser window: the window's layout scaled to fit, centred, or the
// touch layout, and the device pixel ratio the picture is drawn at. The canvas's backing store
// has the device pixels it covers, and the canvas sits on whole device pixels outside the
// scaled controls, so that the browser never resamples the picture.

// Scaled further down, the window's 11-pixel texts would be under 8.5 CSS pixels high.
const READABLE_SCALE = 0.77;
// The scrolling panel ends inside one of its rows, this much of it shown and at least HIDDEN
// not, so that the panel is seen to go on.
const CUT_ROW = 24;
const HIDDEN = 12;
// A pinch zoom has settled when the visual viewport has kept still this long.
const SETTLE_MS = 250;

// The largest ratio at or below `wanted`, else the smallest.
export function step(ratios, wanted) {
  let r = ratios[0];
  for (const s of ratios) if (s <= wanted + 1e-9) r = s;
  return r;
}

// The scale at which the window's client area `client` and the row of `belowHeight` pixels under
// it fill a browser window of `width` x `height` CSS pixels.
export function windowFit(width, height, belowHeight, client) {
  return Math.min(width / client.width, height / (client.height + belowHeight));
}

// The scale at which the touch layout's picture of the size `picture` fills what its controls
// leave of the window. `touch` has the layout's figures: the firing angle's row and each of the
// two rows of the controls at hand are a `target` high, the least room the controls keep beside
// a landscape picture is `panelWidth` and under a portrait one `panelHeight`, with a `gap`
// between the parts.
export function touchFit(width, height, landscape, picture, touch) {
  // Not destructured: Debian's emscripten optimiser garbles that here.
  const target = touch.target;
  const gap = touch.gap;
  const room = landscape
    ? [width - touch.panelWidth - 3 * gap, height - target - 3 * gap]
    : [width - 2 * gap, height - target - (2 * target + gap) - touch.panelHeight - 5 * gap];
  return Math.max(0.1, Math.min(room[0] / picture.width, room[1] / picture.height));
}

// The ratio `base` the picture is drawn at for a layout scaled to `fit` on a screen of `dpr`
// device pixels to a CSS pixel, and the largest scale up to `fit` at which that ratio is a step;
// below the first step the picture drawn at it, shown smaller.
export function scaleAt(ratios, fit, dpr) {
  const base = fit * dpr >= ratios[0] ? step(ratios, fit * dpr) : ratios[0];
  return { base, scale: Math.min(fit, base / dpr) };
}

// `at` CSS pixels moved to the nearest whole device pixel.
function onDevicePixel(at) {
  const dpr = window.devicePixelRatio;
  return Math.round(at * dpr) / dpr;
}

export class Layout {
  // `sizes`: the client area and the picture, each {width, height}, and the touch layout's
  // figures (touchFit). `parts`: the stage that holds the form and the row below it, the
  // canvas, the touch layout's place for the picture, the scrolling panel, the controls kept at
  // hand (atHand) and their place (hand).
  // `drawAt(ratio)` draws the picture anew at a ratio; `pictureSize()` gives its size in device
  // pixels at the ratio drawn at.
  constructor(sizes, ratios, parts, drawAt, pictureSize) {
    // Where each control kept at hand lives in the window's layout.
    this.homes = parts.atHand.map((element) => ({ element, home: element.parentElement, next: element.nextSibling }));
    parts.panel.addEventListener('scroll', () => this.showMore(), { passive: true });
    // The panel's height follows the texts above it, and its rows their own, which the pictures
    // bring (the coefficient table below the spectrum among them).
    if (window.ResizeObserver) {
      const resized = new ResizeObserver(() => this.cutRow());
      for (const e of [parts.panel, ...parts.panel.children]) resized.observe(e, { box: 'border-box' });
    }
    this.client = sizes.client;
    this.picture = sizes.picture;
    this.touch = sizes.touch;
    this.ratios = ratios;
    this.parts = parts;
    this.drawAt = drawAt;
    this.pictureSize = pictureSize;
    this.ratio = 1;  // the ratio the picture is drawn at while it rests
    this.coarse = window.matchMedia('(pointer: coarse)');
    const again = () => this.apply();
    window.addEventListener('resize', again);
    this.coarse.addEventListener('change', again);
    if (window.visualViewport) {
      let settling = null;
      window.visualViewport.addEventListener('resize', () => {
        clearTimeout(settling);
        settling = setTimeout(() => this.zoomed(), SETTLE_MS);
      });
    }
  }

  // Which layout, at which scale; the picture drawn for it.
  apply() {
    const { stage, below } = this.parts;
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    document.body.classList.remove('touch', 'landscape');
    stage.style.transform = '';
    this.gather(false);
    const belowHeight = below.offsetHeight;
    const fit = windowFit(width, height, belowHeight, this.client);
    if (!this.coarse.matches && fit >= READABLE_SCALE) this.windowLayout(width, height, fit, belowHeight);
    else this.touchLayout(width, height);
    this.zoomed();
  }

  windowLayout(width, height, fit, belowHeight) {
    const scale = this.scaleFor(fit);
    const left = onDevicePixel((width - this.client.width * scale) / 2);
    const top = onDevicePixel((height - (this.client.height + belowHeight) * scale) / 2);
    this.parts.stage.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
    this.place(left, top, scale);
  }

  // The picture as large as the window allows beside its controls (landscape) or above them
  // (portrait), with the firing angle under it.
  touchLayout(width, height) {
    const landscape = width > height;
    document.body.classList.add('touch');
    document.body.classList.toggle('landscape', landscape);
    this.gather(true);
    const scale = this.scaleFor(touchFit(width, height, landscape, this.picture, this.touch));
    const area = this.parts.area;
    area.style.width = `${this.picture.width * scale}px`;
    area.style.height = `${this.picture.height * scale}px`;
    const box = area.getBoundingClientRect();
    this.place(onDevicePixel(box.left + window.scrollX), onDevicePixel(box.top + window.scrollY), scale);
  }

  // The controls kept at hand go to their own place in the touch layout, and back to their
  // panels, in their order, in the window's; a panel that keeps none of its controls there is
  // left out of the touch layout. A moved control loses the keyboard's focus, so they move only
  // when the layout changes, and the focus goes back to where it was. (Debian's emscripten
  // optimiser garbles a destructuring loop variable.)
  gather(touch) {
    if (this.homes.length === 0 || (this.homes[0].element.parentElement === this.parts.hand) === touch) return;
    const focused = document.activeElement;
    for (const c of [...this.homes].reverse()) {
      if (touch) this.parts.hand.prepend(c.element);
      else c.home.insertBefore(c.element, c.next);
    }
    if (focused && focused !== document.activeElement) focused.focus({ preventScroll: true });
    for (const c of this.homes) {
      c.home.classList.toggle('emptied', touch && !c.home.querySelector('button, input, select'));
    }
  }

  // Where the scrolling panel does not end inside one of its rows, its rows move down until it
  // does; and it fades out at its end while more lies below.
  cutRow() {
    const panel = this.parts.panel;
    panel.style.paddingTop = '';
    if (document.body.classList.contains('touch') && panel.scrollHeight > panel.clientHeight) {
      const top = parseFloat(getComputedStyle(panel).paddingTop);
      const rows = [...panel.children].filter((e) => e.getClientRects().length);
      const cut = () => {
        const bottom = panel.getBoundingClientRect().top + panel.clientTop + panel.clientHeight;
        return rows.some((e) => {
          const r = e.getBoundingClientRect();
          return r.top <= bottom - CUT_ROW && r.bottom >= bottom + HIDDEN;
        });
      };
      for (let down = 0; down <= 3 * CUT_ROW && !cut(); down += 4) panel.style.paddingTop = `${top + down}px`;
    }
    this.showMore();
  }

  showMore() {
    const panel = this.parts.panel;
    panel.classList.toggle('more', panel.scrollTop + panel.clientHeight < panel.scrollHeight - 1);
  }

  scaleFor(fit) {
    const { base, scale } = scaleAt(this.ratios, fit, window.devicePixelRatio);
    this.base = base;
    return scale;
  }

  place(left, top, scale) {
    const canvas = this.parts.canvas;
    canvas.style.left = `${left}px`;
    canvas.style.top = `${top}px`;
    this.scale = scale;
  }

  // At a pinch zoom the picture is drawn at the zoomed ratio, up to the largest; its size on
  // the page stays.
  zoomed() {
    const zoom = window.visualViewport ? window.visualViewport.scale : 1;
    this.ratio = zoom > 1 ? step(this.ratios, this.base * zoom) : this.base;
    // Also where the ratio stays, a picture drawn while moving is drawn at it anew.
    this.drawAt(this.ratio);
    // Unzoomed at a step, the canvas covers its backing store's device pixels exactly.
    const canvas = this.parts.canvas;
    const dpr = window.devicePixelRatio;
    const exact = this.scale * dpr === this.base && this.ratio === this.base;
    const size = this.pictureSize();
    canvas.style.width = `${exact ? size.width / dpr : this.picture.width * this.scale}px`;
    canvas.style.height = `${exact ? size.height / dpr : this.picture.height * this.scale}px`;
    this.shownAt(this.ratio);
  }

  // The ratio the picture is drawn at while the firing angle moves by hand: in the touch layout,
  // where a phone's processor cannot draw every frame at the device's ratio, the smallest.
  movingRatio() {
    return document.body.classList.contains('touch') ? this.ratios[0] : this.ratio;
  }

  // The picture drawn at `ratio` on the canvas: shown smoothly where the canvas enlarges it, or
  // shows it smaller than a step.
  shownAt(ratio) {
    this.parts.canvas.classList.toggle('smooth', this.scale * window.devicePixelRatio < this.base || ratio < this.ratio);
  }
}
