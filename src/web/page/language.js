// SPDX-License-Identifier: GPL-3.0-or-later
// The page's language: the one the address's fragment asks for ("lang=en" beside the setting's
// keys), else the first of the browser's languages that the program speaks, else German. The
// compiled code makes every text in the language of its moment, so the page chooses before it
// starts, and a switch to another language loads the page anew in it. The decimal separator
// stays the browser's: the language changes no digit.

// The language a fragment asks for, or null.
export function askedIn(fragment) {
  const found = /(?:^|&)lang=([^&]*)/.exec(fragment);
  return found ? found[1] : null;
}

// The first language of `tags`, most wanted first, that the program speaks, or ''. Each is
// asked for on its own, so that a browser's list of any length is read to its end.
function firstSpoken(bridge, tags) {
  for (const tag of tags) {
    const code = bridge.spokenLanguage(tag);
    if (code) return code;
  }
  return '';
}

// The code of the language a fragment asks for, or '' where it asks for none that the program
// speaks; its lang= may spell the language otherwise ("EN", "en-GB") or name several, most
// wanted first ("en,de").
function askedCode(bridge, fragment) {
  const asked = askedIn(fragment);
  return asked === null ? '' : firstSpoken(bridge, asked.split(','));
}

// The fragment without its language: the setting, as the compiled code reads it.
export function settingIn(fragment) {
  return fragment.split('&').filter((part) => !part.startsWith('lang=')).join('&');
}

export class Language {
  // `fragment` is the address's as the page is opened.
  constructor(bridge, fragment) {
    this.bridge = bridge;
    this.asked = askedCode(bridge, fragment);
    const browser = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    this.code = bridge.language(this.asked || firstSpoken(bridge, browser));
    this.texts = bridge.pageTexts();
  }

  // The page's language and title, and the switch `choice` with every language under its own
  // name; choosing one writes it into the fragment beside `setting()`, the setting on screen.
  show(choice, setting) {
    const t = this.texts;
    document.documentElement.lang = this.code;
    document.title = t.title;
    // Debian's emscripten optimiser mangles a destructuring loop variable.
    for (const l of t.languages) choice.add(new Option(l.name, l.code, false, l.code === this.code));
    choice.addEventListener('change', () => {
      location.hash = `${setting()}&lang=${choice.value}`;
    });
  }

  // The fragment of the setting on screen; a link keeps the language that its fragment chose,
  // under its code.
  fragment(setting) {
    return this.asked ? `${setting}&lang=${this.code}` : setting;
  }

  // Whether a fragment asks for another language that the program speaks, which takes a new
  // start of the page; one that asks for the language on screen keeps it in the fragment.
  changedBy(fragment) {
    const asked = askedCode(this.bridge, fragment);
    if (asked === this.code) this.asked = asked;
    return asked !== '' && asked !== this.code;
  }
}
