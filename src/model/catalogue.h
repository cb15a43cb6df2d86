// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalderino {

// The program's texts are written in German in the source; the other languages come from the
// translators' files po/<code>.po, listed in po/LINGUAS. The build turns them into the tables
// below (generated/texts.cpp, written by kalderino-texts from src/texts/), because the page has
// neither Qt nor libintl and must show the very texts the window shows.

struct CatalogueEntry {
  const char* german;  // the msgid: the German text exactly as the source writes it
  const char* text;    // its translation; for a text with plural forms, the one for n = 1
  const char* plural = nullptr;  // the translation for every other n (msgid_plural's)
};

struct Catalogue {
  const char* language;                     // "en"
  std::span<const CatalogueEntry> entries;  // ascending by german, compared byte by byte
};

// The catalogues of generated/texts.cpp, in the order of po/LINGUAS.
std::span<const Catalogue> catalogues();

// "de" first, then the catalogues' languages.
std::vector<std::string_view> languages();

// Every text from now on in that language; a code the program does not speak changes nothing
// and gives false. The shells choose once at start, and the page again at its switch.
bool set_language(std::string_view code);
std::string_view language();

// The language's own name, as a switch between languages shows it: "Deutsch", "English"; the
// code where its catalogue does not say.
std::string_view language_name(std::string_view code);

// The text in the chosen language; the German text itself where the catalogue has none yet.
const char* tr(const char* german);

// The text for n of a count: `one` for n = 1, `many` for every other n, both German; in another
// language the forms of its catalogue (each language the program speaks has those two forms).
const char* trn(const char* one, const char* many, long long n);

// Marks a German text that a table holds and tr() translates where it is drawn, so that
// xgettext finds it.
constexpr const char* tr_noop(const char* german) { return german; }

// The language the program speaks that one of a user's languages asks for, as LANGUAGE, Qt's
// uiLanguages or a browser's navigator.languages give them ("fr", "en_GB.UTF-8", "en-US"):
// "en" for the last two; empty for one it does not speak.
std::string_view spoken_language(std::string_view tag);

// The first of the user's languages, most wanted first, that the program speaks; German where
// none is.
std::string_view preferred_language(std::span<const std::string> wanted);

}  // namespace kalderino
