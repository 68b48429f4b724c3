// kestova3_test.js SITE_DIR: the light panel in the page: the labels' text, the bars
// by mouse (an arrow, the trough, a drag) and by keys (the tab order from Picture1,
// arrows, Page Up and Down, Home and End), each change showing in its label.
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

async function main() {
  await run(process.argv[2], async ({site, browser}) => {
    const {page, consoleLines} = await openProgram(browser, site.url, 'kestova3');
    await waitFrames(page, 3);
    assert.deepEqual(await labels(page), START);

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

    await page.keyboard.press('Escape');
    assert.equal(await waitStatus(page), 0);
    assert.deepEqual(consoleLines.filter((l) => l.type === 'error' || l.type.startsWith('warn')), []);
  });
  console.log('kestova3_test: the labels, the bars by mouse and by keys, and the tab order behave');
}

main().catch((e) => {
  console.error(`kestova3_test: ${e.stack || e.message}`);
  process.exit(1);
});
