// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests share besides the browser: the failures they collect, how they end,
// and web_tie_check fed with the page's pictures.
'use strict';

const { spawn } = require('child_process');

const failures = [];

function check(what, actual, expected) {
  if (actual !== expected) failures.push(`${what}: got ${JSON.stringify(actual)}, want ${JSON.stringify(expected)}`);
}

function near(what, actual, expected, tolerance) {
  if (!(Math.abs(actual - expected) <= tolerance)) failures.push(`${what}: got ${actual}, want ${expected} ± ${tolerance}`);
}

// Everything the page reported as an error on its console or threw.
function checkPageErrors(page, what = 'page errors') {
  const errors = page.messages.filter((m) => m.startsWith('error'));
  if (errors.length) failures.push(`${what}: ${errors.join('; ')}`);
}

// Prints the failures, or `passed` when there are none; the process's exit status.
function finish(passed) {
  for (const f of failures) console.log('FAIL: ' + f);
  if (failures.length === 0) console.log(passed);
  return failures.length ? 1 : 0;
}

// web_tie_check as a child, which writes the pictures it cannot explain into `artifacts`:
// send() hands it a fragment and the page's pixels for it, end() resolves to its exit status.
function startTieCheck(checker, artifacts) {
  const child = spawn(checker, [artifacts], { stdio: ['pipe', 'inherit', 'inherit'] });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {
    async send(fragment, pixels) {
      child.stdin.write(fragment + '\n');
      if (!child.stdin.write(pixels)) await new Promise((r) => child.stdin.once('drain', r));
    },
    end() {
      child.stdin.end();
      return exited;
    },
  };
}

module.exports = { failures, check, near, checkPageErrors, finish, startTieCheck };
