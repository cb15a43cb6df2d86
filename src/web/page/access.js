// SPDX-License-Identifier: GPL-3.0-or-later
// The picture for those who cannot see it: the canvas is an image named by what it shows, the
// firing angle says its value in degrees, the table a view prints (the spectrum's coefficients,
// the power view's quantities) is an HTML table with the picture's own texts, and a polite live
// region says the new state once a change has settled.

// A drag through the scroll bar changes the picture at every degree; only where it comes to
// rest is announced.
const SETTLE_MS = 500;

export class Spoken {
  // `numbers` the table's element, `status` the live region. The table goes after the panel's
  // last control: read after them, and shown below them in the touch layout.
  constructor(bridge, canvas, bar, panel, numbers, status) {
    Object.assign(this, { bridge, canvas, bar, numbers, status });
    panel.append(numbers);
    this.said = null;  // the words last announced, null before the first picture
    this.timer = 0;
  }

  // After every new picture.
  show() {
    const words = this.bridge.pictureWords();
    this.canvas.setAttribute('aria-label', words.name);
    this.bar.setAttribute('aria-valuetext', this.bridge.angleText());
    this.fill(words.view, this.bridge.table());
    clearTimeout(this.timer);
    if (this.said === null) {
      this.said = words;
      return;
    }
    this.timer = setTimeout(() => this.announce(words), SETTLE_MS);
  }

  // The new state, and the view where that changed.
  announce(words) {
    const view = words.view !== this.said.view;
    if (!view && words.state === this.said.state) return;
    this.say(view ? `${words.view}. ${words.state}` : words.state);
    this.said = words;
  }

  say(text) {
    // The same text twice in a row must still be a change, or a screen reader stays silent.
    this.status.textContent = this.status.textContent === text ? `${text}\u00a0` : text;
  }

  // The table of the shown view under the name of its view; none for a view without one.
  fill(view, table) {
    this.numbers.hidden = !table;
    if (!table) return;
    const row = (tag, texts) => {
      const r = document.createElement('tr');
      for (const text of texts) {
        const cell = document.createElement(tag);
        cell.textContent = text;
        if (tag === 'th') cell.scope = 'col';
        r.append(cell);
      }
      return r;
    };
    const caption = document.createElement('caption');
    caption.textContent = view;
    const head = document.createElement('thead');
    head.append(row('th', [table.leftHead, table.rightHead]));
    const body = document.createElement('tbody');
    body.append(...table.rows.map((r) => row('td', r)));
    this.numbers.replaceChildren(caption, head, body);
  }
}
