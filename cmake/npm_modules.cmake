# SPDX-License-Identifier: GPL-3.0-or-later
# kalderino_npm_modules(OUT_DIR OUT_STAMP COMMENT): the npm packages pinned in package.json and
# package-lock.json of the calling folder, installed with npm ci (no install scripts) into its
# build folder's npm/. OUT_DIR names that folder, OUT_STAMP the file that npm ci leaves, for
# what depends on the packages.
function(kalderino_npm_modules out_dir out_stamp comment)
  find_program(NPM npm REQUIRED)
  set(modules ${CMAKE_CURRENT_BINARY_DIR}/npm)
  file(MAKE_DIRECTORY ${modules})
  add_custom_command(
    OUTPUT ${modules}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/package.json
            ${CMAKE_CURRENT_SOURCE_DIR}/package-lock.json ${modules}
    COMMAND ${NPM} ci --no-audit --no-fund --ignore-scripts --loglevel=error
    WORKING_DIRECTORY ${modules}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/package.json ${CMAKE_CURRENT_SOURCE_DIR}/package-lock.json
    COMMENT "npm ci: ${comment}")
  set(${out_dir} ${modules} PARENT_SCOPE)
  set(${out_stamp} ${modules}/node_modules/.package-lock.json PARENT_SCOPE)
endfunction()
