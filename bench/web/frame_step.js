// SPDX-License-Identifier: GPL-3.0-or-later
// The step as a student feels it: the page in headless Chromium, timed to the frame that shows
// it. A walk moves the firing angle by one degree per animation frame through 0 ... 180 and back
// to 0 (function 1, n = 30, every harmonic); a step misses its frame when the animation frame
// after its pixels comes more than 1.5 frames (25 ms at 60 Hz) after the one before, or when
// its pixels never come because the next step overtook it. Walks in each view, in the window's
// layout at picture ratios 1, 1.5, 2 and 3, unthrottled and with the DevTools protocol's CPU
// throttling at 6x (a low-end phone), and on the phones and the tablet of a class in the touch
// layout at 6x and 4x.
// Then a finger drags the angle from 0 to 180 degrees in 1.5 s on the phone at 6x, with real
// touch events at 60 Hz: the share of frames that show the newest touch position, the most
// degrees a frame lags behind the finger, and the frames from the last touch event until its
// angle is on screen (1: the very next frame; the browser's own input takes one).
// Prints lines
//   walk CASE THROTTLE VIEW STEPS MISSED WORST_FRAME_MS
//   drag CASE THROTTLE VIEW FRAMES NEWEST_PERCENT MAX_LAG_DEGREES FRAMES_TO_FINAL
// Usage: node frame_step.js page.html VIEW...   VIEW as the native benchmark names it
// (even_odd_view for the view even-odd).   Environment: WALKS (walks per case, default 1), CASES
// (a regular expression: only the cases whose names it finds, the drag's case among them)
'use strict';

const b = require('../../tests/web/browser');

const VIEWS = Object.fromEntries(
  process.argv.slice(3).map((v) => [
    v,
    `f=1&alpha=0&n=30&harm=1&view=${v.replace(/_view$/, '').replaceAll('_', '-')}&form=cos-sin&scheme=0`,
  ]),
);
const MISSED_MS = 25;

// [name, CSS width and height, device pixel ratio, touch, CPU throttling rates]
const WINDOW = (ratio) => [`window at ${ratio}`, 1100, 800, ratio, false, [1, 6]];
const CASES = [
  WINDOW(1), WINDOW(1.5), WINDOW(2), WINDOW(3),
  ['phone 412 x 780 at 2.625', 412, 780, 2.625, true, [6, 4]],
  ['phone 412 x 780 at 3', 412, 780, 3, true, [6, 4]],
  ['tablet 800 x 1200 at 2', 800, 1200, 2, true, [6, 4]],
];
const PHONE = CASES[5];

// Inside the page: when each picture was put on the canvas (the page counts them in
// data-frame) with the angle it shows, kept in window.kalderinoDrawn.
function recordDrawings() {
  const drawn = [];
  window.kalderinoDrawn = drawn;
  let last = document.body.dataset.frame;
  new MutationObserver(() => {
    if (document.body.dataset.frame === last) return;
    last = document.body.dataset.frame;
    drawn.push({ t: performance.now(), angle: parseInt(document.getElementById('alpha_value').textContent, 10) });
  }).observe(document.body, { attributes: true, attributeFilter: ['data-frame'] });
}

// Inside the page: one step per animation frame, given in the frame's callback as the slider's
// input; then frames until the last step's picture has come and one frame after it.
function walk() {
  return new Promise((resolve) => {
    const bar = document.getElementById('SB_alpha');
    const drawn = window.kalderinoDrawn;
    drawn.length = 0;
    const frames = [];
    const sent = [];
    const tick = (t) => {
      frames.push(t);
      if (sent.length < 181) {
        const angle = (sent.length + 1) % 181;
        bar.value = String(angle);
        bar.dispatchEvent(new Event('input', { bubbles: true }));
        sent.push({ t: performance.now(), angle });
      } else if (drawn.length && drawn[drawn.length - 1].angle === 0 &&
                 frames.filter((f) => f > drawn[drawn.length - 1].t).length >= 2) {
        resolve({ frames, sent, drawn: [...drawn] });
        return;
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

// The steps that missed their frame, and the longest frame after a step's pixels.
function missedSteps({ frames, sent, drawn }) {
  let missed = 0;
  let worst = 0;
  sent.forEach((step, i) => {
    const next = i + 1 < sent.length ? sent[i + 1].t : Infinity;
    const picture = drawn.find((d) => d.t >= step.t && d.angle === step.angle);
    if (!picture || picture.t > next) {
      missed++;
      return;
    }
    const k = frames.findIndex((f) => f > picture.t);
    const gap = k > 0 ? frames[k] - frames[k - 1] : Infinity;
    worst = Math.max(worst, gap);
    if (gap > MISSED_MS) missed++;
  });
  return { steps: sent.length, missed, worst };
}

async function open(browser, file, [, width, height, dpr, touch], fragment) {
  const page = await b.openPage(browser, file, fragment, {
    beforeLoad: (p) => p.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: touch, hasTouch: touch }),
  });
  await page.evaluate(recordDrawings);
  return page;
}

// A finger on the slider's thumb at 0 degrees goes to 180 in 1.5 s, a touch event every 1/60 s,
// sent at its time whatever the page is doing, as a finger moves.
async function drag(page, session) {
  const bar = await page.evaluate(() => {
    const r = document.getElementById('SB_alpha').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const perDegree = (bar.width - 16) / 180;
  const x0 = bar.left + 8, y = bar.top + bar.height / 2;
  const point = (x) => [{ x, y, id: 1, radiusX: 5, radiusY: 5, force: 1 }];
  await page.evaluate(() => {
    window.kalderinoDrawn.length = 0;
    window.kalderinoTouches = [];
    window.kalderinoFrames = [];
    // Every finger position the browser reports, coalesced ones too, and every frame.
    window.addEventListener('pointermove', (e) => {
      for (const c of e.getCoalescedEvents ? e.getCoalescedEvents() : [e]) window.kalderinoTouches.push({ t: c.timeStamp, x: c.clientX });
    }, { capture: true });
    const tick = (t) => {
      window.kalderinoFrames.push(t);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(x0) });
  await new Promise((r) => setTimeout(r, 100));
  const sent = [];
  const start = performance.now();
  for (let k = 1; k <= 90; k++) {
    const due = start + (k * 1000) / 60;
    while (performance.now() < due) await new Promise((r) => setTimeout(r, Math.max(0, Math.min(4, due - performance.now()))));
    sent.push(session.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x0 + 2 * k * perDegree) }));
  }
  await Promise.all(sent);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForFunction(() => {
    const d = window.kalderinoDrawn;
    return d.length && d[d.length - 1].angle === 180 && window.kalderinoFrames.filter((f) => f > d[d.length - 1].t).length >= 3;
  }, { timeout: 30000, polling: 100 });
  const record = await page.evaluate(() => ({ drawn: window.kalderinoDrawn, touches: window.kalderinoTouches, frames: window.kalderinoFrames }));
  // The angle a finger position stands for, as the slider maps it: whole degrees from the
  // thumb's middle at 0.
  const angleAt = (x) => Math.min(180, Math.max(0, Math.round((x - x0) / perDegree)));
  const touches = record.touches.map((t) => ({ t: t.t, angle: angleAt(t.x) }));
  const frames = record.frames;
  const shownIn = (i) => {
    const end = i + 1 < frames.length ? frames[i + 1] : Infinity;
    let angle = 0;
    for (const d of record.drawn) if (d.t < end) angle = d.angle;
    return angle;
  };
  // The browser hands a touch to the page one frame after it happened at the earliest (at 1x
  // every frame shows the touch from before the frame before it began, and none a later one),
  // so the newest touch a frame can show is the last one before the previous frame began. At
  // 6x the browser at times hands a touch over within the frame it happened in: a frame that
  // shows a later touch than that, as the finger goes only forward, shows the newest too.
  const first = touches[0].t, last = touches[touches.length - 1].t;
  let during = 0, newest = 0, lag = 0;
  for (let i = 1; i < frames.length; i++) {
    if (frames[i - 1] < first || frames[i - 1] > last) continue;
    const finger = touches.filter((t) => t.t <= frames[i - 1]).pop();
    const shown = shownIn(i);
    during++;
    if (shown >= finger.angle) newest++;
    lag = Math.max(lag, finger.angle - shown);
  }
  const final = touches[touches.length - 1].angle;
  const after = frames.map((f, i) => i).filter((i) => frames[i] > last);
  const reached = after.findIndex((i) => shownIn(i) === final);
  return { frames: during, newest: (100 * newest) / Math.max(1, during), lag, toFinal: reached < 0 ? Infinity : reached + 1 };
}

async function main() {
  const file = b.pagePath(process.argv.slice(2));
  const walks = Number(process.env.WALKS || 1);
  const chosen = (device) => new RegExp(process.env.CASES || '').test(device[0]);
  const browser = await b.launchChromium();
  try {
    for (const device of CASES.filter(chosen)) {
      for (const rate of device[5]) {
        for (const [view, fragment] of Object.entries(VIEWS)) {
          const page = await open(browser, file, device, fragment);
          const session = await page.createCDPSession();
          await session.send('Emulation.setCPUThrottlingRate', { rate });
          // A first walk warms the page up.
          await page.evaluate(walk);
          let steps = 0, missed = 0, worst = 0;
          for (let i = 0; i < walks; i++) {
            const r = missedSteps(await page.evaluate(walk));
            steps += r.steps;
            missed += r.missed;
            worst = Math.max(worst, r.worst);
          }
          console.log(`walk ${device[0].replace(/ /g, '_')} ${rate} ${view} ${steps} ${missed} ${worst.toFixed(1)}`);
          await page.close();
        }
      }
    }
    for (const [view, fragment] of chosen(PHONE) ? Object.entries(VIEWS) : []) {
      const page = await open(browser, file, PHONE, fragment);
      const session = await page.createCDPSession();
      await session.send('Emulation.setCPUThrottlingRate', { rate: 6 });
      const r = await drag(page, session);
      console.log(`drag ${PHONE[0].replace(/ /g, '_')} 6 ${view} ${r.frames} ${r.newest.toFixed(1)} ${r.lag} ${r.toFinal}`);
      await page.close();
    }
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
