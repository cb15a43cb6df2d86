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

using Entries = std::map<std::string, std::string>;

Entries read_po(const std::string& path) {
  Entries out;
  const std::vector<std::string> lines = lines_of(read_file(path));
  std::string msgid, msgstr, *field = nullptr;
  bool fuzzy = false, seen_msgid = false;
  int entry_line = 0;
  const auto finish = [&] {
    if (seen_msgid && !msgid.empty() && !msgstr.empty() && !fuzzy) {
      if (!out.emplace(msgid, msgstr).second)
        throw Failure(path + ":" + std::to_string(entry_line) + ": msgid given twice");
    }
    msgid.clear();
    msgstr.clear();
    field = nullptr;
    fuzzy = seen_msgid = false;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = path + ":" + std::to_string(i + 1);
    if (line.find_first_not_of(" \t") == std::string::npos) {
      finish();
    } else if (line.rfind("#,", 0) == 0) {
      if (line.find("fuzzy") != std::string::npos) fuzzy = true;
    } else if (line[0] == '#') {
      // translators' and extracted comments, references, obsolete entries
    } else if (line.rfind("msgid ", 0) == 0) {
      if (seen_msgid) finish();
      seen_msgid = true;
      entry_line = static_cast<int>(i + 1);
      msgid = unquote(line.substr(6), where);
      field = &msgid;
    } else if (line.rfind("msgstr ", 0) == 0 && seen_msgid && field == &msgid) {
      msgstr = unquote(line.substr(7), where);
      field = &msgstr;
    } else if (line[line.find_first_not_of(" \t")] == '"' && field != nullptr) {
      *field += unquote(line, where);
    } else {
      throw Failure(where +
                    ": not understood (this catalogue takes msgid and msgstr only, "
                    "without msgctxt or plural forms)");
    }
  }
  finish();
  return out;
}

std::string literal(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      const int v = static_cast<unsigned char>(c);
      out += "\\";
      for (const int shift : {6, 3, 0}) out += static_cast<char>('0' + ((v >> shift) & 7));
    } else {
      out += c;
    }
  }
  return out + "\"";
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
        for (const auto& [german, text] : entries)
          out << "    {" << literal(german) << ",\n     " << literal(text) << "},\n";
        out << "};\n\n";
      }
      table << "    {" << literal(codes[i]) << ", " << (entries.empty() ? "{}" : name) << "},\n";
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
