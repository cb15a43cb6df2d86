// SPDX-License-Identifier: GPL-3.0-or-later
// WebKit for the browser tests: Debian's WebKitWebDriver and its MiniBrowser on a private Xvfb
// display, spoken to over the W3C WebDriver protocol with Node's own fetch. Only what the tests
// use: a session, going to an address, running a script in the page, clicking an element.
'use strict';

const { spawn } = require('child_process');
const net = require('net');

const DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const BROWSER = process.env.WEBKIT_BROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// An element reference in the protocol's answers.
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts Xvfb on the first free display (it names it on a file descriptor of ours), the driver
// on a free port and a browser session. `env` goes to the driver and so to the browser and its
// web process: the locale (LANG), switches of the JavaScript engine (JSC_...); a variable given
// as null is taken away.
async function launchWebKit(env = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
    xvfb.stdio[3].once('data', (d) => resolve(`:${String(d).trim()}`));
  });
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: Object.fromEntries(Object.entries({ ...process.env, DISPLAY: display, ...env }).filter(([k, v]) => v !== null && k !== 'WAYLAND_DISPLAY')),
  });
  let driverErrors = '';
  driver.stderr.on('data', (d) => { driverErrors += d; });
  const base = `http://127.0.0.1:${port}`;
  const stop = () => {
    driver.kill();
    xvfb.kill();
  };

  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${answer.value && answer.value.message} ${driverErrors}`);
    return answer.value;
  }

  let session = null;
  for (let attempt = 0; !session; attempt++) {
    try {
      session = await call('POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: BROWSER, args: ['--automation'] } } },
      });
    } catch (e) {
      // The driver takes a moment to listen.
      if (attempt === 50) {
        stop();
        throw e;
      }
      await sleep(100);
    }
  }
  const id = session.sessionId;
  const at = (path) => `/session/${id}${path}`;
  return {
    version: session.capabilities.browserVersion,
    go: (address) => call('POST', at('/url'), { url: address }),
    // Runs `fn` in the page with `args` (JSON values) and gives its result; an async `fn` is
    // waited for.
    run: (fn, ...args) => call('POST', at('/execute/async'), {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve((${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
          .then((v) => done({ value: v }), (e) => done({ error: String(e && e.stack || e) }));`,
      args,
    }).then((r) => {
      if (r.error) throw new Error(r.error);
      return r.value;
    }),
    async click(selector) {
      const element = await call('POST', at('/element'), { using: 'css selector', value: selector });
      await call('POST', at(`/element/${element[ELEMENT]}/click`), {});
    },
    // Types `text` (keys as the protocol codes them) into an element.
    async keys(selector, text) {
      const element = await call('POST', at('/element'), { using: 'css selector', value: selector });
      await call('POST', at(`/element/${element[ELEMENT]}/value`), { text });
    },
    setWindowSize: (width, height) => call('POST', at('/window/rect'), { width, height }),
    async close() {
      try {
        await call('DELETE', at(''));
      } finally {
        stop();
      }
    },
  };
}

module.exports = { launchWebKit };
