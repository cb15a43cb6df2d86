// SPDX-License-Identifier: GPL-3.0-or-later
// The address's fragment names the setting on screen, so that a link shows that picture.

// The fragment as typed; a broken percent escape stays as it is and is then not read.
export function decoded(fragment) {
  try {
    return decodeURIComponent(fragment);
  } catch {
    return fragment;
  }
}

// The page writes the address once the controls have rested: writing it costs a browser more
// than drawing a step, and of a drag through the scroll bar only its end matters. An address
// that someone else changed meanwhile (a link typed in) is left alone: its hashchange is on its
// way.
export class Address {
  // `shown` gives the fragment of the picture on screen.
  constructor(shown) {
    this.shown = shown;
    this.known = location.hash.slice(1);  // as the page last wrote or followed it
  }

  // The setting the address names now, decoded.
  read() {
    this.known = location.hash.slice(1);
    return decoded(this.known);
  }

  // Brings the address to the picture on screen.
  write() {
    if (location.hash.slice(1) !== this.known) return;
    this.known = this.shown();
    if (location.hash.slice(1) !== this.known) history.replaceState(null, '', '#' + this.known);
  }
}
