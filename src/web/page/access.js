// SPDX-License-Identifier: GPL-3.0-or-later
// The picture for those who cannot see it: the canvas is an image named by what it shows and
// described by what its curves do and the texts drawn in it, the firing angle says its value in
// degrees at every step, the table a view prints (the spectrum's coefficients, the power view's
// quantities) is an HTML table with the picture's own texts (read aloud in their spoken form),
// and a polite live region says the new picture once the controls have rested: on load, and
// where a drag or a play comes to rest. Headings and regions let a student jump to the
// picture, the controls and the table.

export class Spoken {
  // `parts`: the canvas with its heading, the firing angle's bar, the panel, the table's
  // element (`numbers`), the live region (`status`) and the canvas's description; `texts` the
  // page's own texts. The table goes after the panel's last control: read after them, and shown
  // below them in the touch layout.
  constructor(bridge, table, texts, parts) {
    Object.assign(this, parts, { bridge });
    const panel = parts.panel;
    this.named = table.filter((c) => c.spokenName).map((c) => ({ id: c.id, e: document.getElementById(c.id) }));
    const heading = (h, text) => {
      Object.assign(h, { className: 'unseen', textContent: text });
      return h;
    };
    heading(parts.heading, texts.picture);
    const controls = heading(document.createElement('h2'), texts.controls);
    controls.id = 'Bedienung_heading';
    panel.prepend(controls);
    panel.setAttribute('role', 'region');
    panel.setAttribute('aria-labelledby', controls.id);
    this.numbersHeading = heading(document.createElement('h2'), texts.numbers);
    panel.append(this.numbersHeading, parts.numbers);
  }

  // After every new picture: the angle at once. The first picture has its name at once, for a
  // reader that comes before it settles.
  show() {
    this.bar.setAttribute('aria-valuetext', this.bridge.angleText());
    if (!this.canvas.hasAttribute('aria-label')) this.canvas.setAttribute('aria-label', this.bridge.pictureWords().name);
  }

  // The controls' names where they changed: after a control other than the firing angle, which
  // none of them names, or a link.
  rename() {
    // Debian's emscripten optimiser mangles a destructuring loop variable.
    for (const named of this.named) {
      const name = this.bridge.spokenName(named.id);
      if (named.e.getAttribute('aria-label') !== name) named.e.setAttribute('aria-label', name);
    }
  }

  // Once the controls have rested: the picture's name, its description, its table and what is
  // new in it.
  settle() {
    const words = this.bridge.pictureWords();
    this.canvas.setAttribute('aria-label', words.name);
    this.description.textContent = words.description;
    this.fill(words.view, this.bridge.table());
    const text = this.bridge.settled();
    if (text) this.say(text);
  }

  say(text) {
    // The same text twice in a row must still be a change, or a screen reader stays silent.
    this.status.textContent = this.status.textContent === text ? `${text}\u00a0` : text;
  }

  // The table of the shown view under the name of its view; none for a view without one. A
  // cell shows the picture's text and gives a screen reader its spoken form.
  fill(view, table) {
    this.numbers.hidden = this.numbersHeading.hidden = !table;
    if (!table) return;
    const cell = (tag, shown, said) => {
      const c = document.createElement(tag);
      if (said === undefined || said === shown) {
        c.textContent = shown;
        return c;
      }
      const seen = document.createElement('span');
      seen.setAttribute('aria-hidden', 'true');
      seen.textContent = shown;
      const heard = document.createElement('span');
      heard.className = 'unseen';
      heard.textContent = said;
      c.append(seen, heard);
      return c;
    };
    const head = document.createElement('thead');
    const headRow = document.createElement('tr');
    for (const text of [table.leftHead, table.rightHead]) {
      const th = cell('th', text);
      th.scope = 'col';
      headRow.append(th);
    }
    head.append(headRow);
    const body = document.createElement('tbody');
    table.rows.forEach((texts, i) => {
      const r = document.createElement('tr');
      texts.forEach((text, k) => r.append(cell('td', text, table.said[i][k])));
      body.append(r);
    });
    const caption = document.createElement('caption');
    caption.textContent = view;
    this.numbers.replaceChildren(caption, head, body);
  }
}
