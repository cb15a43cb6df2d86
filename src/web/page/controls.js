// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls on the page, made from the compiled code's table of controls: each at
// the table's place in its parent, with its caption, font, tooltip and spoken name. The style
// sheet of shell.html gives each kind its look.

// Degrees of a page key on the firing angle: a screen reader's user has no drag to cross the
// range quickly.
const PAGE_STEP = 10;

// The element of one row of the table; `item` numbers a radio group's items. Its classes give
// the style sheet its kind, its face, its part of the touch layout and its row there among the
// controls at hand; a control of the window's also its place there ('at').
function element(control, item) {
  const make = (tag, ...classes) => {
    const e = document.createElement(tag);
    e.className = [control.pageOnly ? '' : 'at', `face-${control.font}`, control.kind,
      control.area && `area-${control.area}`, control.atHand && `hand-${control.atHand}`,
      ...classes].filter(Boolean).join(' ');
    return e;
  };
  switch (control.kind) {
    case 'panel':
    case 'plain_panel': {
      const panel = make('div');
      if (control.caption) {
        panel.classList.add('centred');
        const caption = document.createElement('span');
        caption.textContent = control.caption;
        panel.append(caption);
      }
      return panel;
    }
    case 'rule':
    case 'place':
      return make('div');
    case 'button':
    case 'tone_button': {
      const button = make('button');
      button.type = 'button';
      button.textContent = control.caption;
      return button;
    }
    case 'label': {
      const label = make('span');
      label.textContent = control.caption;
      return label;
    }
    case 'radio_group': {
      const group = make('div');
      group.setAttribute('role', 'radiogroup');
      return group;
    }
    case 'radio_item': {
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = control.parent;
      input.value = String(item);
      const label = document.createElement('label');
      label.append(input, control.caption);
      return label;
    }
    case 'choice':
      return make('select');
    case 'scroll_bar': {
      // The bar fills a place of its own, which the style sheet contains: a move of its thumb
      // lays out the bar alone, not the page around it.
      const place = make('div');
      const bar = document.createElement('input');
      Object.assign(bar, { type: 'range', min: '0', max: String(control.max), step: '1', value: '0' });
      place.append(bar);
      return place;
    }
    default:  // the caption strip, drawn into the picture
      return make('div');
  }
}

// Makes every control of `table` inside its parent: the client area, the page's stage or a
// control made before it. A radio item's id and tooltip go to its button, and its label shows
// the tooltip too; the scroll bar's to the input in its place. The page's own controls flow, a
// blank between them as between words.
export function build(table) {
  const made = [];
  const items = new Map();  // a radio group's items so far
  for (const control of table) {
    const item = items.get(control.parent) || 0;
    if (control.kind === 'radio_item') items.set(control.parent, item + 1);
    const e = element(control, item);
    const target = control.kind === 'radio_item' || control.kind === 'scroll_bar' ? e.querySelector('input') : e;
    target.id = control.id;
    if (control.tooltip) e.title = target.title = control.tooltip;
    // A screen reader reads the description, the tooltip's formulas in words.
    if (control.spokenTooltip) target.setAttribute('aria-description', control.spokenTooltip);
    if (control.spokenName) target.setAttribute('aria-label', control.spokenName);
    const parent = document.getElementById(control.parent);
    if (control.pageOnly && parent.hasChildNodes()) parent.append(' ');
    parent.append(e);
    made.push([control, e]);
  }
  // The window's layout places each element by the properties set here; the touch layout lets
  // them flow. An element's place counts from inside its parent's frame, the table's from its
  // outer edge. All frames are read before any place is written, so the browser lays the page out once.
  const frames = made.map(([, e]) => [e.parentElement.clientLeft, e.parentElement.clientTop]);
  made.forEach(([control, e], i) => {
    if (control.kind === 'radio_item' || control.pageOnly) return;
    e.style.setProperty('--x', `${control.x - frames[i][0]}px`);
    e.style.setProperty('--y', `${control.y - frames[i][1]}px`);
    if (control.width) {
      e.style.setProperty('--width', `${control.width}px`);
      e.style.setProperty('--height', `${control.height}px`);
    }
  });
}

// The firing-angle scroll bar, like the window's: every change of position is handed to
// `moved` at once, while dragging too; the wheel moves it by one degree, the page keys by ten,
// Page Up upwards as a slider's keys go.
class FiringAngle {
  constructor(bar, moved) {
    this.bar = bar;
    this.moved = moved;
    this.position = Number(bar.value);
    bar.addEventListener('input', () => this.moveTo(Number(bar.value)));
    bar.addEventListener('wheel', (e) => {
      e.preventDefault();
      if (e.deltaY !== 0 || e.deltaX !== 0) this.moveTo(this.position + ((e.deltaY || e.deltaX) > 0 ? 1 : -1));
    }, { passive: false });
    bar.addEventListener('keydown', (e) => {
      if (e.key === 'PageUp' || e.key === 'PageDown') {
        e.preventDefault();
        this.moveTo(this.position + (e.key === 'PageUp' ? PAGE_STEP : -PAGE_STEP));
      }
    });
  }

  moveTo(p) {
    p = Math.max(0, Math.min(Number(this.bar.max), p));
    this.bar.value = String(p);
    if (p === this.position) return;
    this.position = p;
    this.moved(p);
  }

  // The position the compiled code holds, without a call back.
  show(p) {
    this.position = p;
    this.bar.value = String(p);
  }
}

// Every control whose handler the compiled code holds calls it through `use(id, value)`.
// Returns the firing angle.
export function connect(table, use) {
  let angle = null;
  for (const control of table) {
    const e = document.getElementById(control.id);
    if (control.handler === 'click') {
      e.addEventListener('click', () => use(control.id));
    } else if (control.handler === 'change' && control.kind === 'scroll_bar') {
      angle = new FiringAngle(e, (p) => use(control.id, p));
    } else if (control.handler === 'change') {
      for (const radio of document.querySelectorAll(`input[name=${control.id}]`)) {
        radio.addEventListener('change', () => {
          if (radio.checked) use(control.id, Number(radio.value));
        });
      }
    }
  }
  return angle;
}
