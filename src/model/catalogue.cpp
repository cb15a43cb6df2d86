// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kalderino {

namespace {

// Looks up the program's texts by their German wording, which is both the key and the fallback.
// One shared pointer, chosen, holds the current catalogue and is null for German, so tr and trn
// then return their arguments without a search. set_language matches codes exactly; a user's tag
// such as "en_GB.UTF-8" goes through spoken_language or preferred_language first, which return a
// code and leave the choice as it is.
constexpr std::string_view kGerman = "de";

const Catalogue* chosen = nullptr;  // German

const Catalogue* find(std::string_view code) {
  for (const Catalogue& c : catalogues())
    if (c.language == code) return &c;
  return nullptr;
}

// "en_GB.UTF-8", "en-US" and "EN" all ask for "en".
std::string primary_subtag(std::string_view tag) {
  std::string out(tag.substr(0, tag.find_first_of("_-.@")));
  // tolower is undefined for negative values, which a plain char may hold, hence the cast.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

const CatalogueEntry* entry(const Catalogue& c, const char* german) {
  const auto entries = c.entries;
  const auto it = std::lower_bound(
      entries.begin(), entries.end(), german,
      [](const CatalogueEntry& e, const char* key) { return std::strcmp(e.german, key) < 0; });
  // For an absent text the search stops at the next greater entry or at the end, so both are ruled
  // out here.
  return it != entries.end() && std::strcmp(it->german, german) == 0 ? &*it : nullptr;
}

const char* lookup(const Catalogue& c, const char* german) {
  const CatalogueEntry* e = entry(c, german);
  return e != nullptr ? e->text : nullptr;
}

}  // namespace

std::vector<std::string_view> languages() {
  std::vector<std::string_view> out{kGerman};
  for (const Catalogue& c : catalogues()) out.emplace_back(c.language);
  return out;
}

bool set_language(std::string_view code) {
  if (code == kGerman) {
    chosen = nullptr;
    return true;
  }
  const Catalogue* c = find(code);
  if (c != nullptr) chosen = c;
  return c != nullptr;
}

std::string_view language() { return chosen != nullptr ? chosen->language : kGerman; }

const char* tr(const char* german) {
  const char* text = chosen != nullptr ? lookup(*chosen, german) : nullptr;
  return text != nullptr ? text : german;
}

const char* trn(const char* one, const char* many, long long n) {
  const CatalogueEntry* e = chosen != nullptr ? entry(*chosen, one) : nullptr;
  // An entry without a plural gives German even for n = 1, so a count never mixes languages.
  if (e == nullptr || e->plural == nullptr) return n == 1 ? one : many;
  return n == 1 ? e->text : e->plural;
}

std::string_view language_name(std::string_view code) {
  // Each catalogue translates this one text as its own language's name.
  constexpr const char* kOwnName = tr_noop("Deutsch");
  if (code == kGerman) return kOwnName;
  const Catalogue* c = find(code);
  const char* name = c != nullptr ? lookup(*c, kOwnName) : nullptr;
  return name != nullptr ? std::string_view(name) : code;
}

std::string_view spoken_language(std::string_view tag) {
  const std::string code = primary_subtag(tag);
  if (code == kGerman) return kGerman;
  const Catalogue* c = find(code);
  // Returns the catalogue's string, since a view of the local code would dangle.
  return c != nullptr ? c->language : std::string_view();
}

std::string_view preferred_language(std::span<const std::string> wanted) {
  for (const std::string& tag : wanted)
    if (const std::string_view code = spoken_language(tag); !code.empty()) return code;
  return kGerman;
}

}  // namespace kalderino
