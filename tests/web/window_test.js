// window_test.js SITE_DIR [--engine=NAME]: each program's page: the caption and the
// document title, the client area and the sunken edge at device pixel ratios 1,
// 1.25 and 2 (1 alone in WebKitGTK, whose driver sets no ratio), Esc and the close
// button ending with status 0, the frames' spacing, a run without a console error or
// warning, kestova1 with the GL check on (?check), and kestova1's pump asking the
// browser to sleep between frames.
'use strict';
const assert = require('node:assert/strict');
const {run, openProgram, waitFrames, waitStatus, checks} = require('./lib.js');
const {programs} = require('./programs.js');

// Every program of the registry, with its caption there (registry_test holds it to
// the definition's) and its client area at 96 dpi: kestova3's beside its panel, or
// the one every other program shares.
const PROGRAMS = programs().map((p) => ({...p, client: p.name === 'kestova3' ? [600, 404] : [454, 394]}));
const FRAME_INTERVAL_MS = 18;
const FRAMES = 200;

// What the page shows of its window, in device pixels.
function measure(page) {
  return page.evaluate(() => {
    const dpr = window.devicePixelRatio;
    const round = (v) => Math.round(v * dpr);
    const client = document.querySelector('.kv-client').getBoundingClientRect();
    const surface = document.querySelector('.kv-surface');
    const outer = surface.getBoundingClientRect();
    const canvas = surface.querySelector('canvas');
    const inner = canvas.getBoundingClientRect();
    return {
      title: document.title,
      caption: document.querySelector('.kv-title').textContent,
      client: [round(client.width), round(client.height)],
      canvas: [canvas.width, canvas.height],
      canvasShown: [round(inner.width), round(inner.height)],
      // Left, top, right and bottom, each from the laid-out sizes in device pixels.
      edge: [round(inner.left - outer.left), round(inner.top - outer.top),
             round(outer.width) - round(inner.width) - round(inner.left - outer.left),
             round(outer.height) - round(inner.height) - round(inner.top - outer.top)],
      sizable: getComputedStyle(document.querySelector('.kv-client')).resize,
    };
  });
}

async function main() {
  const {check, finish} = checks('window_test');

  await run(process.argv[2], async ({site, browser, engine}) => {
    const ratios = engine === 'webkit' ? [1] : [1, 1.25, 2];
    if (engine === 'webkit') console.log('not run in webkit: device pixel ratios 1.25 and 2 (WebKitWebDriver sets none)');
    for (const p of PROGRAMS) {
      for (const dpr of ratios) {
        await check(`${p.name} at dpr ${dpr}: caption, title, client area and sunken edge`, async () => {
          const {page} = await openProgram(browser, site.url, p.name, {dpr});
          await waitFrames(page, 5);
          const m = await measure(page);
          assert.equal(m.caption, p.caption);
          assert.equal(m.title, `${p.name} \u2014 ${p.caption}`);
          // Device pixels: the 96-dpi sizes times the ratio, to the nearest pixel.
          const scaled = (v) => Math.round(v * dpr);
          assert.deepEqual(m.client, p.client.map(scaled));
          // The surface fills the client area, or stays at its 404 x 404 in kestova3.
          const surface = p.name === 'kestova3' ? [404, 404] : p.client;
          assert.deepEqual(m.canvas, surface.map((v) => scaled(v) - 2 * scaled(2)),
                           'the drawing buffer is the inner area');
          assert.deepEqual(m.canvasShown, m.canvas, 'one buffer pixel per device pixel');
          assert.deepEqual(m.edge, [2, 2, 2, 2].map(scaled));
          assert.equal(m.sizable, p.name === 'kestova3' ? 'none' : 'both');
          await page.close();
        });
      }

      await check(`${p.name}: ${FRAMES} frames, each at least ${FRAME_INTERVAL_MS} ms after the one before, ` +
                      'no console error or warning, Esc ends it with status 0', async () => {
        const {page, consoleLines} = await openProgram(browser, site.url, p.name);
        await waitFrames(page, FRAMES + 1, 60000);
        // The clock readings the loop started its frames at; the first frame, drawn at
        // the show, is not the loop's.
        const clocks = await page.evaluate(() => window.kestovaPage.frameClocks.slice(1));
        assert.ok(clocks.length >= FRAMES);
        for (let i = 1; i < clocks.length; ++i) {
          assert.ok(clocks[i] - clocks[i - 1] >= FRAME_INTERVAL_MS,
                    `frame ${i + 1} started ${clocks[i] - clocks[i - 1]} ms after the one before`);
        }
        await page.keyboard.press('Escape');
        assert.equal(await waitStatus(page), 0);
        assert.equal(await page.$('.kv-window'), null, 'the window is gone');
        const said = await page.$eval('#kv-said', (e) => e.textContent);
        assert.match(said, /has ended with status 0/);
        const noisy = consoleLines.filter((l) => l.type === 'error' || l.type === 'warn' || l.type === 'warning');
        assert.deepEqual(noisy, []);
        await page.close();
      });

      if (p.name !== 'kestova3') {
        await check(`${p.name}: a resize by the handle stretches the surface and draws at once`, async () => {
          const {page} = await openProgram(browser, site.url, p.name);
          await waitFrames(page, 3);
          // What the handle does: the client area takes a new size, as a user drags it.
          await page.$eval('.kv-client', (c) => {
            c.style.width = '300px';
            c.style.height = '200px';
          });
          await page.waitForFunction(() => {
            const c = document.querySelector('.kv-surface canvas');
            return c.width === 296 && c.height === 196;
          }, {timeout: 5000, polling: 20});
          const m = await measure(page);
          assert.deepEqual(m.client, [300, 200]);
          assert.deepEqual(m.edge, [2, 2, 2, 2]);
          await page.keyboard.press('Escape');
          assert.equal(await waitStatus(page), 0);
          await page.close();
        });
      }

      if (p.name === 'kestova1') {
        await check(`${p.name}?check: the GL check says it is on, and a clean run prints no GL error`, async () => {
          const {page, consoleLines} = await openProgram(browser, site.url, p.name, {query: '?check'});
          await waitFrames(page, 60);
          await page.keyboard.press('Escape');
          assert.equal(await waitStatus(page), 0);
          // Its one line when all is well; a GL error would add one, an error line.
          assert.deepEqual(consoleLines,
                           [{type: 'info', text: 'kestova1: the GL check is on: each new GL error is printed here once'}]);
          await page.close();
        });

        await check(`${p.name}: between frames the page asks the browser for the time left to the next frame`, async () => {
          const {page} = await openProgram(browser, site.url, p.name);
          await waitFrames(page, 3);
          // Each turn the pump asks for, with the frames presented by then.
          const start = await page.evaluate(() => {
            const kp = window.kestovaPage;
            const yieldTurn = kp.yieldTurn.bind(kp);
            kp.asked = [];
            kp.yieldTurn = (ms) => {
              kp.asked.push([kp.frameTimes.length, ms]);
              return yieldTurn(ms);
            };
            return kp.frameTimes.length;
          });
          const FRAMES = 60;
          await waitFrames(page, start + FRAMES + 1);
          const asked = await page.evaluate(() => window.kestovaPage.asked);
          await page.keyboard.press('Escape');
          assert.equal(await waitStatus(page), 0);
          await page.close();
          // Milliseconds of sleep asked after each of those frames. kestova1 draws in
          // well under a millisecond or two, so after a frame the pump asks for about 15
          // of the 18; a pump that spins asks for none. Half the frames is room enough
          // for a machine that is slow now and then.
          const after = new Map();
          for (const [frame, ms] of asked) after.set(frame, (after.get(frame) || 0) + ms);
          let slept = 0;
          for (let f = start + 1; f <= start + FRAMES; ++f) slept += (after.get(f) || 0) >= 10 ? 1 : 0;
          assert.ok(slept >= FRAMES / 2, `only ${slept} of ${FRAMES} frames were followed by a sleep of 10 ms or more`);
        });

        await check(`${p.name}: a hidden page is the minimised window: no stretch until it shows again`, async () => {
          const {page} = await openProgram(browser, site.url, p.name);
          await waitFrames(page, 3);
          // Headless Chromium's page is always visible: the test hides it as the
          // browser would, by what document.hidden says and a visibilitychange.
          const setHidden = (hidden) => page.evaluate((h) => {
            Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
            document.dispatchEvent(new Event('visibilitychange'));
          }, hidden);
          await setHidden(true);
          await page.$eval('.kv-client', (c) => {
            c.style.width = '300px';
            c.style.height = '200px';
          });
          const frames = await page.evaluate(() => window.kestovaPage.frameTimes.length);
          await waitFrames(page, frames + 5);
          assert.deepEqual((await measure(page)).canvas, [450, 390], 'a minimised window keeps its surface');
          await setHidden(false);
          await page.waitForFunction(() => {
            const c = document.querySelector('.kv-surface canvas');
            return c.width === 296 && c.height === 196;
          }, {timeout: 5000, polling: 20});
          await page.keyboard.press('Escape');
          assert.equal(await waitStatus(page), 0);
          await page.close();
        });
      }

      await check(`${p.name}: the close button ends it with status 0, and it starts again`, async () => {
        const {page} = await openProgram(browser, site.url, p.name);
        await waitFrames(page, 3);
        await page.click('.kv-close');
        assert.equal(await waitStatus(page), 0);
        await page.click('#kv-restart');
        await page.waitForFunction(() => window.kestovaStatus === null && window.kestovaPage.frameTimes.length > 3,
                                   {timeout: 10000, polling: 20});
        await page.keyboard.press('Escape');
        assert.equal(await waitStatus(page), 0);
        await page.close();
      });
    }
  });
  finish();
}

main().catch((e) => {
  console.error(`window_test: ${e.stack || e.message}`);
  process.exit(1);
});
