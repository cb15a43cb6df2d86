// SPDX-License-Identifier: GPL-3.0-or-later
// The rules all of the project's JavaScript keeps (the page's script, the browser tests, the
// benchmark and the tools), checked by the test web_lint with the ESLint that tests/web pins;
// NODE_PATH names the folder npm installed it in.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const js = require('@eslint/js');
const globals = require('globals');

export default [
  // The builds' folders hold the compiled page and npm's modules, none of them ours.
  { ignores: ['build*/'] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022 },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
  {
    files: ['src/web/page/**/*.js'],
    languageOptions: {
      sourceType: 'module',
      // The script runs inside the compiled code's own, which gives it Module and its memory.
      globals: { ...globals.browser, Module: 'readonly', HEAPU8: 'readonly', HEAPF32: 'readonly', UTF8ToString: 'readonly' },
    },
  },
  {
    files: ['tests/web/**/*.js', 'bench/web/**/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      // Node's, and the page's as well: these scripts hand functions to the browser
      // (page.evaluate), which run there against the page's document and compiled code.
      globals: { ...globals.node, ...globals.browser, Module: 'readonly' },
    },
  },
  {
    files: ['**/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
];
