# SPDX-License-Identifier: GPL-3.0-or-later
# Joins the page's script files, in the order of SCRIPTS, into OUTPUT: a page opened from
# file:// cannot import modules. Each file runs inside a function of its own, so that its names
# stay its own; what it returns is bound to the file's name for the files after it.
# SCRIPTS comes separated by '|', since a ';' would split the command line that passes it.
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
set(joined "")
foreach(script IN LISTS SCRIPTS)
  file(READ "${script}" text)
  get_filename_component(name "${script}" NAME_WE)
  string(APPEND joined "const ${name} = (() => {\n'use strict';\n${text}})();\n")
endforeach()
file(WRITE "${OUTPUT}" "${joined}")
