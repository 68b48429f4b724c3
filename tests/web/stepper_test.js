// stepper_test.js SITE_DIR DESKTOP_TRACE [--engine=NAME]: the stepper in the page.
// kestova1.html?frame=1&call=10 holds frame 1 after its call 10: the white cross
// without the triangle; its call list is the desktop's trace of the same frame
// (DESKTOP_TRACE, line for line; in WebKit without the source lines, which its
// stacks cannot give) with call 10 marked, and the state that call met beside it.
// The buttons, a tap on a call (a click in Firefox, whose driver synthesizes no
// touch on Linux), and keys while the stepper has the focus step through it; the
// frame's end shows the coloured triangle too. On a page without the query, Pause
// holds the frame being drawn, no frame is drawn while it holds, and Play lets the
// program draw again.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const {run, openProgram, waitFrames, shownPixels} = require('./lib.js');

// The brightest of each channel in the 5 x 5 pixels round (x, y).
function brightest(picture, x, y) {
  const max = [0, 0, 0];
  for (let dy = -2; dy <= 2; ++dy) {
    for (let dx = -2; dx <= 2; ++dx) {
      const p = picture.at(x + dx, y + dy);
      for (let c = 0; c < 3; ++c) max[c] = Math.max(max[c], p[c]);
    }
  }
  return max;
}

// On the cross's horizontal line, and inside frame 1's triangle away from the cross,
// in the 450 x 390 surface.
const CROSS = [112, 195], TRIANGLE = [315, 187];

const heldAt = (page, text) => page.waitForFunction(
    (t) => document.querySelector('.kv-stepper.kv-held .kv-step-where')?.textContent === t,
    {timeout: 20000, polling: 20}, text);
const where = (page) => page.$eval('.kv-step-where', (e) => e.textContent);

async function main() {
  const [site, traceFile] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
  const desktop = fs.readFileSync(traceFile, 'utf8').trimEnd().split('\n');
  await run(site, async ({site: server, browser, engine}) => {
    const {page, consoleLines} = await openProgram(browser, server.url, 'kestova1', {query: '?frame=1&call=10'});
    await heldAt(page, 'frame 1, call 10 of 19');

    // The call list is the desktop's trace of the same frame. WebKit's stacks name a
    // wasm frame's function but not the instruction's offset in it, so there the
    // page has the calls without their source lines.
    const expected = engine === 'webkit' ? desktop.map((l) => l.replace(/^samples\/[^:]+:\d+: /, '')) : desktop;
    if (engine === 'webkit') console.log('  (webkit: the calls without their source lines: its stacks give no wasm offsets)');
    const listed = await page.evaluate((n) => {
      const s = window.kestovaStepper;
      return Array.from({length: n}, (_, i) => s.line(i + 1));
    }, 19);
    assert.deepEqual(listed, expected, 'the page lists frame 1 as the desktop traces it');
    const said = await page.$$eval('.kv-step-lines', (els) => els.filter((e) => !e.hidden).map((e) => e.textContent));
    assert.deepEqual(said, engine === 'webkit' ? ['this browser does not say which source line made each call'] : [],
                     'the page says why the calls have no lines where, and only where, they have none');
    const current = await page.$eval('.kv-call.kv-current', (e) => e.textContent);
    assert.equal(current, '10  ' + expected[9]);  // numbered to the width of 19
    const state = await page.$eval('.kv-state', (e) => e.textContent);
    assert.ok(state.includes('colour (1, 1, 1, 1)'), state);

    let picture = await shownPixels(page);
    assert.deepEqual([picture.w, picture.h], [450, 390]);
    assert.ok(brightest(picture, ...CROSS).every((v) => v > 220), 'call 10 shows the white cross');
    assert.ok(brightest(picture, ...TRIANGLE).every((v) => v < 30), 'and no triangle');

    // Keys while the stepper has the focus.
    await page.$eval('.kv-stepper', (e) => e.focus());
    await page.keyboard.press('End');
    await heldAt(page, 'frame 1, call 19 of 19');
    picture = await shownPixels(page);
    assert.ok(brightest(picture, ...CROSS).every((v) => v > 220), 'the frame\'s end shows the cross');
    assert.ok(brightest(picture, ...TRIANGLE)[0] > 100, 'and the coloured triangle');
    await page.keyboard.press('Home');
    await heldAt(page, 'frame 1, call 1 of 19');
    await page.keyboard.press('ArrowDown');
    await heldAt(page, 'frame 1, call 10 of 19');
    await page.keyboard.press('ArrowRight');
    await heldAt(page, 'frame 1, call 11 of 19');

    // Buttons, and a tap on a call in the list.
    await page.click('button[aria-label="The call before (Left)"]');
    await heldAt(page, 'frame 1, call 10 of 19');
    await page.click('button[aria-label^="The frame"]');
    await heldAt(page, 'frame 1, call 19 of 19');
    // Read in one go: the list makes its rows again when it scrolls, which the step
    // to the end may set off after it, so a row found earlier may be gone by now.
    const box = await page.$eval('.kv-call[data-call="5"]', (e) => {
      const r = e.getBoundingClientRect();
      return {x: r.x, y: r.y, width: r.width, height: r.height};
    });
    if (engine === 'firefox') {
      console.log('  (firefox: a click on a call, not a tap: its driver synthesizes no touch on Linux)');
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    } else {
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
    await heldAt(page, 'frame 1, call 5 of 19');
    assert.equal(consoleLines.filter((l) => l.type === 'error').length, 0, JSON.stringify(consoleLines));
    await page.close();

    // Pause on a page as it is: the frame being drawn is held, at its end.
    const plain = await openProgram(browser, server.url, 'kestova1');
    await waitFrames(plain.page, 10);
    await plain.page.click('.kv-pause');
    await plain.page.waitForSelector('.kv-stepper.kv-held', {timeout: 20000});
    const paused = await where(plain.page);
    assert.match(paused, /^frame \d+, call 19 of 19$/);
    const frames = () => plain.page.evaluate(() => window.kestovaPage.frameTimes.length);
    const before = await frames();
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await frames(), before, 'no frame is drawn while one is held');
    await plain.page.click('.kv-pause');
    await plain.page.waitForFunction((n) => window.kestovaPage.frameTimes.length > n + 5, {timeout: 20000}, before);
    await plain.page.close();
  }, {deadlineMs: 200000});
  console.log('stepper_test: the page holds a frame, lists its calls as the desktop does and steps through them');
}

main().catch((e) => {
  console.error(`stepper_test: ${e.stack || e.message}`);
  process.exit(1);
});
