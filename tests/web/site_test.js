// site_test.js SITE_DIR [--engine=NAME]: the pages as a visitor meets them: Tab into
// the window and out again, the program's keys not scrolling the page, a whole focus
// ring, a phone's width with no sideways scroll, kestova3's bars by touch, a close
// button a finger can hit, a run without the face, and the loading line until the
// first frame, with the guide and its picture only after it.
'use strict';
const assert = require('node:assert/strict');
const {run, openProgram, waitFrames, waitStatus, checks} = require('./lib.js');
const png = require('./png.js');

const RING = [0x1a, 0x5f, 0xb4];  // the focus ring's colour (kestova.css)
const FACE = 'fonts/kestova-gothic.ttf';
const DIFFUSE = '拡散反射光：(';

// Whether the page has the window's face, loaded (given to page.evaluate).
const faceLoaded = () => [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'Kestova Gothic' &&
                                                           f.status === 'loaded');
const labels = (page) => page.$$eval('.kv-label', (els) => els.map((e) => e.textContent));
const labelIs = (page, k, text) => page.waitForFunction(
    (i, t) => document.querySelectorAll('.kv-label')[i].textContent === t, {timeout: 5000, polling: 10}, k, text)
    .catch(async () => assert.equal((await labels(page))[k], text));
// Where the focus is: 'window:N' for the window's Nth control, else the element's tag and text.
const focusAt = (page) => page.evaluate(() => {
  const e = document.activeElement;
  const inWindow = [...document.querySelectorAll('.kv-surface, .kv-scroll')].indexOf(e);
  if (inWindow >= 0) return `window:${inWindow}`;
  return e ? `${e.tagName.toLowerCase()}:${(e.textContent || '').trim().slice(0, 20)}` : 'none';
});

// The guide waits for the program's first frame, and a second at most (make_site.py).
const GUIDE_WAITS_AT_MOST_MS = 1000;
// Looks at the guide until until(look) holds: at every look it is shown once a frame
// is, and not before the first frame while under a second has passed. Resolves with
// the looks.
async function watchGuide(page, until, timeoutMs = 20000) {
  const looks = [];
  const end = Date.now() + timeoutMs;
  for (;;) {
    const look = await page.evaluate(() => ({
      shown: document.querySelector('.kv-guide').getClientRects().length > 0, at: performance.now(),
      frames: window.kestovaPage ? window.kestovaPage.frameTimes.length : 0,
    }));
    looks.push(look);
    if (look.frames > 0) assert.ok(look.shown, `the guide is shown by the first frame (${look.frames} at ${look.at} ms)`);
    else if (look.at < GUIDE_WAITS_AT_MOST_MS) assert.ok(!look.shown, `the guide waits for the first frame (shown at ${look.at} ms)`);
    if (until(look)) return looks;
    if (Date.now() > end) throw new Error(`the guide: still ${JSON.stringify(look)} after ${timeoutMs} ms`);
    await new Promise((r) => setTimeout(r, 10));
  }
}

async function main() {
  const {check, finish} = checks('site_test');
  const site = process.argv[2];

  await run(site, async ({site: server, browser, engine}) => {
    // A phone's screen where the engine's driver can emulate one; a window as narrow elsewhere.
    const phone = engine === 'chromium' ? {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}
                                        : {width: 390, height: 844, deviceScaleFactor: 1};
    const open = async (name, viewport = {width: 1200, height: 900, deviceScaleFactor: 1}) => {
      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.goto(`${server.url}${name}.html`, {waitUntil: 'load'});
      await waitFrames(page, 3);
      return page;
    };

    await check('kestova1: the guide is shown with the first frame, not before it', async () => {
      const page = await browser.newPage();
      await page.setViewport({width: 1200, height: 900, deviceScaleFactor: 1});
      await page.goto(`${server.url}kestova1.html`, {waitUntil: 'domcontentloaded'});
      const looks = await watchGuide(page, (l) => l.frames > 0);
      if (looks[0].frames > 0 || looks[0].at >= GUIDE_WAITS_AT_MOST_MS) {
        console.log(`  (${engine}: the first look came at ${looks[0].at.toFixed(0)} ms, with ${looks[0].frames} frames)`);
      }
      await page.keyboard.press('Escape');
      assert.equal(await waitStatus(page), 0);
      await page.close();
    });

    await check('kestova3: Tab and Shift+Tab go through the window and out of it at both ends', async () => {
      const page = await open('kestova3');
      assert.equal(await page.evaluate(faceLoaded), true, 'the window has its face');
      assert.equal(await focusAt(page), 'window:0', 'Picture1 has the focus at start');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focusAt(page), 'a:kestova', 'Shift+Tab from Picture1 leaves for the page before it');
      await page.keyboard.press('Tab');
      assert.equal(await focusAt(page), 'window:0', 'Tab comes back to Picture1');
      for (let i = 1; i <= 9; ++i) {
        await page.keyboard.press('Tab');
        assert.equal(await focusAt(page), `window:${i}`);
      }
      await page.keyboard.press('Tab');
      const after = await focusAt(page);
      assert.ok(!after.startsWith('window:') && after !== 'none' && !after.startsWith('body'),
                `Tab from the last bar leaves the window for the page after it, not ${after}`);
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focusAt(page), 'window:9', 'Shift+Tab comes back to the last bar');
      await page.keyboard.press('Escape');
      assert.equal(await waitStatus(page), 0);
      await page.close();
    });

    await check('kestova1: with the program focused its keys do not scroll the page; outside they do', async () => {
      const page = await open('kestova1', {width: 1200, height: 500, deviceScaleFactor: 1});
      assert.equal(await focusAt(page), 'window:0');
      for (const key of ['PageDown', 'ArrowDown', 'End', 'ArrowRight']) await page.keyboard.press(key);
      await waitFrames(page, (await page.evaluate(() => window.kestovaPage.frameTimes.length)) + 3);
      assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page stayed where it was');
      // The same key on the page itself does scroll it: the check above can fail.
      await page.keyboard.press('Tab');
      assert.ok(!(await focusAt(page)).startsWith('window:'));
      await page.keyboard.press('End');
      await page.waitForFunction(() => window.scrollY > 0, {timeout: 5000, polling: 20});
      await page.close();
    });

    await check('the focus ring is whole on Picture1 (kestova1) and on a bar (kestova3)', async () => {
      for (const [name, tabs, selector, k] of [['kestova1', 0, '.kv-surface', 0], ['kestova3', 2, '.kv-scroll', 1]]) {
        const page = await open(name);
        for (let i = 0; i < tabs; ++i) await page.keyboard.press('Tab');
        const box = await page.$$eval(selector, (els, i) => {
          const r = els[i].getBoundingClientRect();
          return {x: r.x, y: r.y, w: r.width, h: r.height, focused: document.activeElement === els[i]};
        }, k);
        assert.ok(box.focused, `${name}: ${selector} ${k} has the focus`);
        const shot = png.decode(await page.screenshot({}));
        // Points along each side, one pixel in from the element's edge: all the ring's colour.
        const near = (p) => p.every((v, c) => Math.abs(v - RING[c]) <= 24);
        const x0 = Math.floor(box.x) + 1, y0 = Math.floor(box.y) + 1;
        const x1 = Math.ceil(box.x + box.w) - 2, y1 = Math.ceil(box.y + box.h) - 2;
        for (let t = 0.05; t < 1; t += 0.1) {
          const x = Math.round(x0 + (x1 - x0) * t), y = Math.round(y0 + (y1 - y0) * t);
          for (const [px, py, side] of [[x, y0, 'top'], [x, y1, 'bottom'], [x0, y, 'left'], [x1, y, 'right']]) {
            assert.ok(near(shot.at(px, py)), `${name}: the ring's ${side} at (${px}, ${py}) is ${shot.at(px, py)}`);
          }
        }
        await page.close();
      }
    });

    // WebKitGTK's window goes no narrower than about 450 pixels: still narrower than
    // both windows, so they must be scaled there too.
    const narrowest = engine === 'webkit' ? 460 : 390;
    for (const name of ['kestova1', 'kestova3']) {
      await check(`${name} at 390 pixels wide: no sideways scroll, the window whole, its shape and pixels kept`,
                  async () => {
        const page = await open(name, phone);
        const m = await page.evaluate(() => {
          const win = document.querySelector('.kv-window');
          const r = win.getBoundingClientRect();
          return {scrollWidth: document.documentElement.scrollWidth, innerWidth: window.innerWidth,
                  left: r.left, right: r.right, shown: r.width / r.height, own: win.offsetWidth / win.offsetHeight,
                  canvas: document.querySelector('.kv-surface canvas').width, dpr: window.devicePixelRatio};
        });
        assert.ok(m.innerWidth <= narrowest, `the page's width is ${m.innerWidth}`);
        if (m.innerWidth !== 390) console.log(`  (${engine}: at ${m.innerWidth} pixels, its narrowest window)`);
        assert.ok(m.scrollWidth <= m.innerWidth, `the page is ${m.scrollWidth} pixels wide in ${m.innerWidth}`);
        assert.ok(m.left >= 0 && m.right <= m.innerWidth, `the window spans ${m.left} to ${m.right}`);
        assert.ok(Math.abs(m.shown - m.own) < 0.01, `shown at ${m.shown}, its own shape ${m.own}`);
        const surface = name === 'kestova3' ? 400 : 450;
        assert.equal(m.canvas, Math.round(surface * m.dpr), 'the canvas keeps its own pixels');
        await page.keyboard.press('Escape');
        assert.equal(await waitStatus(page), 0);
        await page.close();
      });
    }

    // Firefox's remote agent synthesizes no touch on Linux: every touch action fails
    // with NS_ERROR_ILLEGAL_VALUE in synthesizeTouchAtPoint.
    if (engine === 'firefox') console.log('not run in firefox: touch (its driver synthesizes no touch on Linux)');
    else await check('kestova3 at 390 pixels wide, by touch: a tap, a hold that repeats, a drag', async () => {
      const page = await open('kestova3', {...phone, hasTouch: true});
      const bars = await page.$$('.kv-scroll');
      const centre = async (handle) => {
        const b = await handle.boundingBox();
        return [b.x + b.width / 2, b.y + b.height / 2];
      };
      const [ax, ay] = await centre(await bars[0].$('.kv-arrow-left'));
      const red = async () => Number((await labels(page))[0].slice(DIFFUSE.length).split(',')[0]);
      const redBelow = (v) => page.waitForFunction((p, limit) => {
        const t = document.querySelectorAll('.kv-label')[0].textContent;
        return t.startsWith(p) && Number(t.slice(p.length).split(',')[0]) < limit;
      }, {timeout: 10000, polling: 10}, DIFFUSE, v);
      const frames = () => page.evaluate(() => window.kestovaPage.frameTimes.length);
      // With the finger lifted, the value holds. A step made just before the lift
      // reaches the label only when the program next takes its events, which it does
      // before it draws: so the value is read after one frame more, then 40 after.
      const stays = async (why) => {
        await waitFrames(page, (await frames()) + 1);
        const v = await red();
        await waitFrames(page, (await frames()) + 40);
        assert.equal(await red(), v, why);
        return v;
      };
      // A tap steps once (more only where the machine held the finger down past the
      // repeat's delay), and stops with the finger.
      await page.touchscreen.tap(ax, ay);
      await redBelow(255);
      const tapped = await stays('the tap stopped with the finger');
      // Held: it goes on stepping until the finger lifts, then stops.
      await page.touchscreen.touchStart(ax, ay);
      await redBelow(tapped - 3);
      await page.touchscreen.touchEnd();
      await stays('the hold stopped with the finger');
      // A drag of the ambient red's thumb past the trough's left end.
      const [tx, ty] = await centre(await bars[6].$('.kv-thumb'));
      const trough = await (await bars[6].$('.kv-trough')).boundingBox();
      await page.touchscreen.touchStart(tx, ty);
      for (let i = 1; i <= 5; ++i) await page.touchscreen.touchMove(tx + (trough.x - 10 - tx) * i / 5, ty);
      await page.touchscreen.touchEnd();
      await labelIs(page, 2, '環境光    ：(0,50,50)');
      await page.keyboard.press('Escape');
      assert.equal(await waitStatus(page), 0);
      await page.close();
    });

    await check('the close button is 24 pixels or more on the screen, and 44 to a finger', async () => {
      const page = await open('kestova3', phone);
      const m = await page.evaluate(() => {
        const b = document.querySelector('.kv-close');
        const r = b.getBoundingClientRect();
        const cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        const hits = [[-20, 0], [20, 0], [0, -20], [0, 20]].map(([dx, dy]) => {
          const e = document.elementFromPoint(cx + dx, cy + dy);
          return e === b || b.contains(e);
        });
        return {w: r.width, h: r.height, coarse: matchMedia('(pointer: coarse)').matches, hits};
      });
      assert.ok(m.w >= 23.9 && m.h >= 23.9, `the button is ${m.w} by ${m.h}`);
      if (m.coarse) {
        assert.deepEqual(m.hits, [true, true, true, true],
                         `a finger 20 pixels left, right, above and below the centre still hits it (${m.w} by ${m.h})`);
      }
      else console.log(`  (${engine} points finely here: the finger's target is not measured)`);
      await page.close();
    });
  });

  // Without the face the programs run all the same, in the browser's fonts, and say why.
  await run(site, async ({site: server, browser}) => {
    for (const name of ['kestova3', 'kestova4']) {
      await check(`${name} without its face: it runs, and the page says why in one line`, async () => {
        const {page} = await openProgram(browser, server.url, name);
        await waitFrames(page, 5);
        const m = await page.evaluate(() => {
          const note = document.getElementById('kv-face-note');
          return {shown: !note.hidden, text: note.textContent};
        });
        assert.ok(m.shown, 'the line is shown');
        assert.match(m.text, /^The window's face \(fonts\/kestova-gothic\.ttf\) did not load \(.*\), so its text is in the browser's own fonts\.$/);
        assert.equal(await page.evaluate(faceLoaded), false, 'no face is loaded');
        await page.keyboard.press('Escape');
        assert.equal(await waitStatus(page), 0);
        await page.close();
      });
    }
  }, {refuse: [FACE]});

  // On a slow host: the loading line, with the share of the bytes that have come, until
  // the first frame; the guide's picture only after it.
  await run(site, async ({site: server, browser}) => {
    await check('kestova1 on a slow host: a loading line with progress until the first frame, the picture after',
                async () => {
      const page = await browser.newPage();
      await page.setViewport({width: 1200, height: 900, deviceScaleFactor: 1});
      await page.goto(`${server.url}kestova1.html`, {waitUntil: 'domcontentloaded'});
      const expected = await page.evaluate(() => {
        const d = document.querySelector('script[data-program]').dataset;
        return Math.round(Number(d.faceBytes) / (Number(d.faceBytes) + Number(d.wasmBytes)) * 100);
      });
      // The face has come and the module has not: the bar shows the face's share.
      await page.waitForFunction((share) => {
        const bar = document.querySelector('.kv-loading progress');
        return bar && !bar.hidden && bar.value === share;
      }, {timeout: 30000, polling: 20}, expected);
      const during = await page.evaluate(() => ({
        text: document.querySelector('.kv-loading').textContent, value: document.querySelector('.kv-loading progress').value,
        frames: window.kestovaPage.frameTimes.length, picture: document.querySelector('.kv-guide img').getAttribute('src'),
      }));
      assert.equal(during.frames, 0);
      assert.equal(during.value, expected);
      assert.equal(during.text.trim(), `Loading kestova1… ${expected} %`);
      assert.equal(during.picture, null, 'the guide\'s picture waits');
      server.release('kestova1.wasm');
      await waitFrames(page, 3, 30000);
      const after = await page.evaluate(() => ({
        loading: document.querySelector('.kv-loading'), picture: document.querySelector('.kv-guide img').getAttribute('src'),
      }));
      assert.equal(after.loading, null, 'the loading line is gone');
      assert.equal(after.picture, 'images/kestova1.webp');
      await page.keyboard.press('Escape');
      assert.equal(await waitStatus(page), 0);
      await page.close();
    });

    await check('kestova1 on a slow host: the guide waits for the first frame, a second at most; ' +
                'a link into the page shows it at once', async () => {
      const page = await browser.newPage();
      await page.setViewport({width: 1200, height: 900, deviceScaleFactor: 1});
      await page.goto(`${server.url}kestova1.html`, {waitUntil: 'domcontentloaded'});
      const looks = await watchGuide(page, (l) => l.shown);
      const shown = looks[looks.length - 1];
      assert.equal(shown.frames, 0, 'with the module held back, the guide came before the first frame');
      assert.ok(shown.at >= GUIDE_WAITS_AT_MOST_MS, `the guide was shown at ${shown.at} ms`);
      server.release('kestova1.wasm');
      await waitFrames(page, 1, 30000);
      await page.keyboard.press('Escape');
      assert.equal(await waitStatus(page), 0);
      await page.close();
      const linked = 'src-samples-draw2d-main.cpp';
      const other = await browser.newPage();
      await other.goto(`${server.url}kestova1.html#${linked}`, {waitUntil: 'domcontentloaded'});
      const first = await other.evaluate((id) => ({
        shown: document.querySelector('.kv-guide').getClientRects().length > 0, open: document.getElementById(id).open,
        frames: window.kestovaPage ? window.kestovaPage.frameTimes.length : 0,
      }), linked);
      assert.deepEqual(first, {shown: true, open: true, frames: 0});
      await other.close();
    });
  }, {hold: ['kestova1.wasm']});

  // Where the page's scripts never come, the guide is shown all the same.
  await run(site, async ({site: server, browser}) => {
    await check('kestova1 without run.js: the guide is shown after a second', async () => {
      const page = await browser.newPage();
      await page.goto(`${server.url}kestova1.html`, {waitUntil: 'domcontentloaded'});
      const looks = await watchGuide(page, (l) => l.shown);
      assert.ok(looks[looks.length - 1].at >= GUIDE_WAITS_AT_MOST_MS);
      await page.close();
    });
  }, {refuse: ['run.js']});

  finish();
}

main().catch((e) => {
  console.error(`site_test: ${e.stack || e.message}`);
  process.exit(1);
});
