// screenshot_test.js SITE_DIR [--engine=NAME]: a screenshot shows the page as it is
// when it is asked for, never a frame from before the last change, in every engine.
'use strict';
const assert = require('node:assert/strict');
const {run} = require('./lib.js');
const png = require('./png.js');

// Loads of the page, each followed by changes in a row, each change followed at once
// by a screenshot. A screenshot that lags behind the page does so only now and then
// (most often the first after a load), so one change would seldom show it.
const LOADS = 5, CHANGES = 6;
const colourOf = (i) => [(i * 53) % 256, (i * 97 + 40) % 256, (i * 151 + 90) % 256];

async function main() {
  await run(process.argv[2], async ({site, browser, engine}) => {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 600, deviceScaleFactor: 1});
    let i = 0;
    for (let load = 1; load <= LOADS; ++load) {
      await page.goto(`${site.url}index.html`, {waitUntil: 'load'});
      for (let change = 1; change <= CHANGES; ++change) {
        // A cover over the whole viewport, above everything the page has, in a colour
        // of its own each time.
        const colour = colourOf(++i);
        const [w, h] = await page.evaluate((c) => {
          let cover = document.getElementById('cover');
          if (!cover) {
            cover = document.createElement('div');
            cover.id = 'cover';
            cover.style.cssText = 'position: fixed; inset: 0; z-index: 2147483647';
            document.body.append(cover);
          }
          cover.style.background = `rgb(${c.join(', ')})`;
          return [document.documentElement.clientWidth, document.documentElement.clientHeight];
        }, colour);
        const shot = png.decode(await page.screenshot({}));
        assert.ok(shot.width >= w && shot.height >= h, `a screenshot of ${shot.width} by ${shot.height} for ${w} by ${h}`);
        for (let y = 0; y < h; ++y) {
          for (let x = 0; x < w; ++x) {
            const p = shot.at(x, y);
            if (p.some((v, c) => Math.abs(v - colour[c]) > 2)) {
              assert.fail(`${engine}: after load ${load}, screenshot ${change} has ${p} at (${x}, ${y}), not the ` +
                          `${colour} set just before it`);
            }
          }
        }
      }
    }
    console.log(`ok: ${engine}: each of ${i} screenshots, ${CHANGES} after each of ${LOADS} loads, shows the change ` +
                'made just before it and nothing else');
    await page.close();
  });
}

main().catch((e) => {
  console.error(`screenshot_test: ${e.stack || e.message}`);
  process.exit(1);
});
