// SPDX-License-Identifier: GPL-3.0-or-later
// The rules the page's script keeps, checked by the test web_lint with the ESLint that
// tests/web pins; NODE_PATH names the folder npm installed it in.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const js = require('@eslint/js');
const globals = require('globals');

export default [
  js.configs.recommended,
  {
    files: ['**/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      // The script runs inside the compiled code's own, which gives it Module and its memory.
      globals: { ...globals.browser, Module: 'readonly', HEAPU8: 'readonly', HEAPF32: 'readonly', UTF8ToString: 'readonly' },
    },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
];
