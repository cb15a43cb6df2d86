# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, the C++ source of glyph_tables() (raster/baked_glyph_source.h): the bytes of
# FOLDER/ratio-R.bin for each R of RATIOS ("|" between them), as arrays.
string(REPLACE "|" ";" ratios "${RATIOS}")
set(arrays "")
set(entries "")
set(index 0)
foreach(ratio IN LISTS ratios)
  file(READ ${FOLDER}/ratio-${ratio}.bin hex HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const std::uint8_t kTable${index}[] = {${bytes}};\n")
  string(APPEND entries "    {${ratio}, kTable${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new
  "// SPDX-License-Identifier: GPL-3.0-or-later\n"
  "// Made by src/glyphs/embed_tables.cmake from the tables in src/glyphs/tables; do not edit.\n"
  "#include <cstdint>\n\n#include \"raster/baked_glyph_source.h\"\n\n"
  "namespace kalderino::raster {\n\nnamespace {\n\n${arrays}\n"
  "const GlyphTable kTables[] = {\n${entries}};\n\n}  // namespace\n\n"
  "std::span<const GlyphTable> glyph_tables() { return kTables; }\n\n"
  "}  // namespace kalderino::raster\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
