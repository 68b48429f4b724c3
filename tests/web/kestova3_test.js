// kestova3_test.js SITE_DIR: the light panel in the page: the labels' text, the bars
// by mouse (an arrow, the trough, a drag) and by keys (the tab order from Picture1,
// arrows, Page Up and Down, Home and End), each change showing in its label; the
// thumb at each end of its run; a held arrow or trough repeating until it is let go;
// and at a device pixel ratio of 2 the labels at twice their size, the bars too.
'use strict';
const assert = require('node:assert/strict');
const {run, openProgram, waitFrames, waitStatus} = require('./lib.js');

// The labels as the program starts: the bars' first values, 255 for the diffuse and
// specular light, 50 for the ambient.
const START = ['拡散反射光：(255,255,255)', '鏡面反射光：(255,255,255)', '環境光    ：(50,50,50)'];

const labels = (page) => page.$$eval('.kv-label', (els) => els.map((e) => e.textContent));
const focused = (page) => page.evaluate(() => {
  const all = [...document.querySelectorAll('.kv-surface, .kv-scroll')];
  return all.indexOf(document.activeElement);  // 0 is Picture1, 1 + i is HScroll1(i)
});
// Waits until the label k reads text (the change runs at the program's next pump).
const labelIs = (page, k, text) => page.waitForFunction(
    (i, t) => document.querySelectorAll('.kv-label')[i].textContent === t, {timeout: 5000, polling: 10}, k, text)
    .catch(async () => assert.equal((await labels(page))[k], text));

// The values label k shows, as numbers.
const labelValues = async (page, k) => (await labels(page))[k].match(/\((\d+),(\d+),(\d+)\)/).slice(1).map(Number);

// Bar i's arrows, thumb and whole, in device pixels from the page's left, as laid out.
const barParts = (page, i) => page.evaluate((k) => {
  const dpr = window.devicePixelRatio;
  const bar = document.querySelectorAll('.kv-scroll')[k];
  const span = (el) => {
    const r = el.getBoundingClientRect();
    return {left: Math.round(r.left * dpr), right: Math.round(r.right * dpr), height: Math.round(r.height * dpr)};
  };
  return {bar: span(bar), left: span(bar.querySelector('.kv-arrow-left')), thumb: span(bar.querySelector('.kv-thumb')),
          right: span(bar.querySelector('.kv-arrow-right'))};
}, i);

// At the top of its range the thumb ends where the right arrow begins; at the bottom
// it begins where the left arrow ends: its run is the bar's width less three times
// its height (two arrows and itself, each as wide as the bar is high).
async function expectThumbAtEnd(page, i, end) {
  const p = await barParts(page, i);
  const h = p.bar.height;
  assert.equal(p.thumb.right - p.thumb.left, h, `bar ${i}: the thumb is square`);
  if (end === 'right') {
    assert.equal(p.thumb.right, p.right.left, `bar ${i} at its top: the thumb ends at the right arrow`);
    assert.equal(p.thumb.left - p.bar.left, p.bar.right - p.bar.left - 2 * h, `bar ${i}: its run`);
  } else {
    assert.equal(p.thumb.left, p.left.right, `bar ${i} at its bottom: the thumb begins at the left arrow`);
    assert.equal(p.thumb.left - p.bar.left, h, `bar ${i}: its run starts after the arrow`);
  }
}

// Holds the left button at (x, y) until value `at` of label k has reached `until`
// (down from above it, or up from below), lets go, and checks that it then stays.
async function expectHeldRepeat(page, k, at, x, y, until, what) {
  const down = (await labelValues(page, k))[at] > until;
  const frames = () => page.evaluate(() => window.kestovaPage.frameTimes.length);
  await page.mouse.move(x, y);
  await page.mouse.down();
  try {
    // The first step at once, then one after the delay, then on every repeat: a
    // bar that stops after the second step never gets there.
    await page.waitForFunction((i, j, want, fall) => {
      const m = document.querySelectorAll('.kv-label')[i].textContent.match(/\((\d+),(\d+),(\d+)\)/);
      const v = Number(m[1 + j]);
      return fall ? v <= want : v >= want;
    }, {timeout: 10000, polling: 10}, k, at, until, down).catch(async () => {
      assert.fail(`${what}: held, it stopped at ${(await labelValues(page, k))[at]}`);
    });
  } finally {
    await page.mouse.up();
  }
  // A step queued as the button went up reaches the label at the program's next pump.
  await waitFrames(page, (await frames()) + 3);
  const released = (await labelValues(page, k))[at];
  // Ten frames are at least 180 ms: a repeat still running would step in them.
  await waitFrames(page, (await frames()) + 10);
  assert.equal((await labelValues(page, k))[at], released, `${what}: let go, it stays`);
}

async function main() {
  await run(process.argv[2], async ({site, browser, engine}) => {
    const {page, consoleLines} = await openProgram(browser, site.url, 'kestova3');
    await waitFrames(page, 3);
    assert.deepEqual(await labels(page), START);
    // The diffuse and specular bars start at the top of their range, the ambient near the bottom.
    for (let i = 0; i < 6; ++i) await expectThumbAtEnd(page, i, 'right');

    // Keys: Picture1 has the focus; Tab goes to HScroll1(0), the diffuse red.
    assert.equal(await focused(page), 0);
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 1);
    await page.keyboard.press('ArrowLeft');
    await labelIs(page, 0, '拡散反射光：(254,255,255)');
    await page.keyboard.press('PageUp');
    await labelIs(page, 0, '拡散反射光：(244,255,255)');
    await page.keyboard.press('Home');
    await labelIs(page, 0, '拡散反射光：(0,255,255)');
    await expectThumbAtEnd(page, 0, 'left');
    await page.keyboard.press('ArrowRight');
    await labelIs(page, 0, '拡散反射光：(1,255,255)');
    await page.keyboard.press('PageDown');
    await labelIs(page, 0, '拡散反射光：(11,255,255)');
    await page.keyboard.press('End');
    await labelIs(page, 0, '拡散反射光：(255,255,255)');
    // On along the bars in index order, and Shift+Tab back to Picture1.
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 2);
    await page.keyboard.press('ArrowLeft');
    await labelIs(page, 0, '拡散反射光：(255,254,255)');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(page), 0);
    // Arrows with Picture1 focused move no bar.
    await page.keyboard.press('ArrowLeft');
    await waitFrames(page, (await page.evaluate(() => window.kestovaPage.frameTimes.length)) + 2);
    assert.equal((await labels(page))[0], '拡散反射光：(255,254,255)');

    // Mouse on HScroll1(3), the specular red: the left arrow steps by 1, the trough
    // left of the thumb by 10.
    const bars = await page.$$('.kv-scroll');
    const arrow = await bars[3].$('.kv-arrow-left');
    await arrow.click();
    await labelIs(page, 1, '鏡面反射光：(254,255,255)');
    const trough = await (await bars[3].$('.kv-trough')).boundingBox();
    await page.mouse.click(trough.x + 5, trough.y + trough.height / 2);
    await labelIs(page, 1, '鏡面反射光：(244,255,255)');
    assert.equal(await focused(page), 4, 'a clicked bar takes the focus');

    // A drag of HScroll1(6)'s thumb, the ambient red, to the trough's left end.
    const thumb = await (await bars[6].$('.kv-thumb')).boundingBox();
    const t6 = await (await bars[6].$('.kv-trough')).boundingBox();
    await page.mouse.move(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
    await page.mouse.down();
    await page.mouse.move(t6.x - 20, thumb.y + thumb.height / 2, {steps: 5});
    await page.mouse.up();
    await labelIs(page, 2, '環境光    ：(0,50,50)');
    // And to the right end: the largest value.
    const thumbAgain = await (await bars[6].$('.kv-thumb')).boundingBox();
    await page.mouse.move(thumbAgain.x + thumbAgain.width / 2, thumbAgain.y + thumbAgain.height / 2);
    await page.mouse.down();
    await page.mouse.move(t6.x + t6.width + 20, thumbAgain.y + thumbAgain.height / 2, {steps: 5});
    await page.mouse.up();
    await labelIs(page, 2, '環境光    ：(255,50,50)');
    await expectThumbAtEnd(page, 6, 'right');

    // Held: HScroll1(7)'s left arrow steps the ambient green down from 50 until let
    // go; HScroll1(8)'s trough right of its thumb pages the blue up from 50.
    const left7 = await (await bars[7].$('.kv-arrow-left')).boundingBox();
    await expectHeldRepeat(page, 2, 1, left7.x + left7.width / 2, left7.y + left7.height / 2, 45,
                           'the left arrow');
    const trough8 = await (await bars[8].$('.kv-trough')).boundingBox();
    await expectHeldRepeat(page, 2, 2, trough8.x + trough8.width - 3, trough8.y + trough8.height / 2,
                           100, 'the trough');

    await page.keyboard.press('Escape');
    assert.equal(await waitStatus(page), 0);
    assert.deepEqual(consoleLines.filter((l) => l.type === 'error' || l.type.startsWith('warn')), []);

    // At a device pixel ratio of 2: the labels' text twice as large as at 1, in
    // device pixels (9 pt: 12 pixels at 96 dpi, 24 at twice that), and the bars'
    // thumbs at the top of their run.
    if (engine === 'webkit') {
      console.log('not run in webkit: the labels at a device pixel ratio of 2 (WebKitWebDriver sets no ratio)');
      return;
    }
    const textAt = (p) => p.$$eval('.kv-label', (els) => els.map((e) => {
      const range = document.createRange();
      range.selectNodeContents(e);
      const r = range.getBoundingClientRect();
      const dpr = window.devicePixelRatio;
      return {font: parseFloat(getComputedStyle(e).fontSize) * dpr, width: r.width * dpr, height: r.height * dpr};
    }));
    const {page: one} = await openProgram(browser, site.url, 'kestova3', {dpr: 1});
    await waitFrames(one, 3);
    const atOne = await textAt(one);
    await one.close();
    const {page: two, consoleLines: twoLines} = await openProgram(browser, site.url, 'kestova3', {dpr: 2});
    await waitFrames(two, 3);
    assert.deepEqual(await labels(two), START);
    const atTwo = await textAt(two);
    for (let k = 0; k < 3; ++k) {
      assert.equal(atOne[k].font, 12, `label ${k}: 12 pixels at a ratio of 1`);
      assert.equal(atTwo[k].font, 24, `label ${k}: 24 device pixels at a ratio of 2`);
      for (const d of ['width', 'height']) {
        assert.ok(Math.abs(atTwo[k][d] - 2 * atOne[k][d]) <= 2,
                  `label ${k}: its text is ${atTwo[k][d]} device pixels by ${d} at 2, ${atOne[k][d]} at 1`);
      }
    }
    for (let i = 0; i < 6; ++i) await expectThumbAtEnd(two, i, 'right');
    await two.keyboard.press('Escape');
    assert.equal(await waitStatus(two), 0);
    assert.deepEqual(twoLines.filter((l) => l.type === 'error' || l.type.startsWith('warn')), []);
  });
  console.log('kestova3_test: the labels, the bars by mouse and by keys, held, at their ends and at a ratio of 2, ' +
              'and the tab order behave');
}

main().catch((e) => {
  console.error(`kestova3_test: ${e.stack || e.message}`);
  process.exit(1);
});
