// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the catalogues of model/catalogue.h as C++ source from the translators' files: one
// po/<code>.po per language listed in po/LINGUAS. Untranslated and fuzzy entries are left out,
// so the program shows the German text there rather than a guess.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/escaped_text.h"

namespace {

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The codes of po/LINGUAS, as gettext reads it: blank-separated, '#' starts a comment.
std::vector<std::string> languages(const std::string& po_dir) {
  std::vector<std::string> out;
  for (std::string line : lines_of(read_file(po_dir + "/LINGUAS"))) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    for (std::string code; words >> code;) {
      const bool plain = std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@';
      });
      if (!plain || code == "de") {
        std::string reason = po_dir;
        reason += "/LINGUAS: \"" + code;
        reason += "\" is not a language code to translate into (German is the source)";
        throw Failure(reason);
      }
      out.push_back(code);
    }
  }
  return out;
}

// The text of one quoted .po string, with its C escapes undone.
std::string unquote(const std::string& s, const std::string& where) {
  const auto first = s.find('"');
  const auto last = s.rfind('"');
  if (first == std::string::npos || last == first ||
      s.find_first_not_of(" \t", last + 1) != std::string::npos)
    throw Failure(where + ": expected a quoted string");
  std::string out;
  for (auto i = first + 1; i < last; ++i) {
    if (s[i] == '"') throw Failure(where + ": unescaped quote");
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    switch (i + 1 < last ? s[++i] : '\0') {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        throw Failure(where + ": unknown escape");
    }
  }
  return out;
}

// A translation; for a text with plural forms, `text` is the one for n = 1 and `plural` the
// one for every other n.
struct Translation {
  std::string text;
  std::string plural;
};
using Entries = std::map<std::string, Translation>;

// The one rule of plural forms that the catalogue knows, German's and English's, written
// without blanks: one form for n = 1, another for every other n.
bool plural_rule_known(const std::string& header) {
  const std::size_t at = header.find("Plural-Forms:");
  if (at == std::string::npos) return false;
  std::string rule;
  for (const char c : header.substr(at + 13, header.find('\n', at) - at - 13))
    if (c != ' ' && c != '\t') rule += c;
  return rule == "nplurals=2;plural=(n!=1);" || rule == "nplurals=2;plural=n!=1;";
}

Entries read_po(const std::string& path) {
  Entries out;
  const std::vector<std::string> lines = lines_of(read_file(path));
  std::string msgid, msgid_plural, msgstr, msgstr_plural, header, *field = nullptr;
  bool fuzzy = false, seen_msgid = false, plurals = false;
  int entry_line = 0;
  const auto finish = [&] {
    if (seen_msgid && msgid.empty()) header = msgstr;
    const bool complete = !msgstr.empty() && (msgid_plural.empty() || !msgstr_plural.empty());
    if (seen_msgid && !msgid.empty() && complete && !fuzzy) {
      if (!out.emplace(msgid, Translation{msgstr, msgstr_plural}).second)
        throw Failure(path + ":" + std::to_string(entry_line) + ": msgid given twice");
      plurals = plurals || !msgid_plural.empty();
    }
    msgid.clear();
    msgid_plural.clear();
    msgstr.clear();
    msgstr_plural.clear();
    field = nullptr;
    fuzzy = seen_msgid = false;
  };
  const auto starts = [](const std::string& line, const char* keyword) {
    return line.rfind(keyword, 0) == 0;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = path + ":" + std::to_string(i + 1);
    if (line.find_first_not_of(" \t") == std::string::npos) {
      finish();
    } else if (starts(line, "#,")) {
      if (line.find("fuzzy") != std::string::npos) fuzzy = true;
    } else if (line[0] == '#') {
      // translators' and extracted comments, references, obsolete entries
    } else if (starts(line, "msgid ")) {
      if (seen_msgid) finish();
      seen_msgid = true;
      entry_line = static_cast<int>(i + 1);
      msgid = unquote(line.substr(6), where);
      field = &msgid;
    } else if (starts(line, "msgid_plural ") && field == &msgid) {
      msgid_plural = unquote(line.substr(13), where);
      field = &msgid_plural;
    } else if (starts(line, "msgstr ") && field == &msgid) {
      msgstr = unquote(line.substr(7), where);
      field = &msgstr;
    } else if (starts(line, "msgstr[0] ") && field == &msgid_plural) {
      msgstr = unquote(line.substr(10), where);
      field = &msgstr;
    } else if (starts(line, "msgstr[1] ") && !msgid_plural.empty() && field == &msgstr) {
      msgstr_plural = unquote(line.substr(10), where);
      field = &msgstr_plural;
    } else if (line[line.find_first_not_of(" \t")] == '"' && field != nullptr) {
      *field += unquote(line, where);
    } else {
      throw Failure(where +
                    ": not understood (this catalogue takes msgid and msgstr, and msgid_plural "
                    "with msgstr[0] and msgstr[1], without msgctxt)");
    }
  }
  finish();
  if (plurals && !plural_rule_known(header))
    throw Failure(path +
                  ": plural forms need the header \"Plural-Forms: nplurals=2; plural=(n != 1);\","
                  " the one rule this catalogue knows");
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: kalderino-texts PO_DIRECTORY OUTPUT.cpp\n";
    return 2;
  }
  try {
    const std::string po_dir = argv[1];
    const std::vector<std::string> codes = languages(po_dir);
    std::ostringstream out;
    out << "// SPDX-License-Identifier: GPL-3.0-or-later\n// Generated by kalderino-texts from "
           "po/; do not edit.\n#include \"model/catalogue.h\"\n\nnamespace kalderino {\n\n"
           "namespace {\n\n";
    std::ostringstream table;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // std::map keeps its keys in byte order, the order tr() searches by.
      const Entries entries = read_po(po_dir + "/" + codes[i] + ".po");
      const std::string name = "kEntries" + std::to_string(i);
      if (!entries.empty()) {
        out << "constexpr CatalogueEntry " << name << "[] = {\n";
        for (const auto& [german, t] : entries) {
          out << "    {" << kalderino::quoted(german) << ",\n     " << kalderino::quoted(t.text);
          if (!t.plural.empty()) out << ",\n     " << kalderino::quoted(t.plural);
          out << "},\n";
        }
        out << "};\n\n";
      }
      table << "    {" << kalderino::quoted(codes[i]) << ", " << (entries.empty() ? "{}" : name)
            << "},\n";
    }
    if (!codes.empty()) out << "constexpr Catalogue kCatalogues[] = {\n" << table.str() << "};\n\n";
    out << "}  // namespace\n\nstd::span<const Catalogue> catalogues() { return "
        << (codes.empty() ? "{}" : "kCatalogues") << "; }\n\n}  // namespace kalderino\n";

    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    file.close();
    if (!file) throw Failure(std::string("cannot write ") + argv[2]);
  } catch (const Failure& e) {
    std::cerr << "kalderino-texts: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
