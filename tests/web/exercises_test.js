// exercises_test.js SITE_DIR: the guides' exercises in the page. Under kestova1
// stands a list of its guide's five exercises, each with the diff its edit makes;
// the page fetches none of them until one is chosen. Chosen, exercise 4 (an outline
// instead of a face) runs in place of the program: held by the stepper at frame 1's
// end, its triangle is an outline, where the program as it comes fills it; and its
// call list holds the GL_LINE_LOOP the exercise asks for.
'use strict';
const assert = require('node:assert/strict');
const {run, openProgram, waitFrames} = require('./lib.js');

async function shown(page) {
  const box = await (await page.$('#kestova-canvas-0')).boundingBox();
  const png = await page.screenshot({clip: box, encoding: 'base64'});
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return {w: c.width, h: c.height, rgba: Array.from(g.getImageData(0, 0, c.width, c.height).data)};
  }, png);
}
const at = (p, x, y) => p.rgba.slice((y * p.w + x) * 4, (y * p.w + x) * 4 + 3);
// Inside frame 1's triangle, away from the cross and from its edges.
const INSIDE = [315, 187];
const heldAt = (page, text) => page.waitForFunction(
    (t) => document.querySelector('.kv-stepper.kv-held .kv-step-where')?.textContent === t,
    {timeout: 20000, polling: 20}, text);

async function main() {
  await run(process.argv[2], async ({site, browser}) => {
    // The list, and nothing of it fetched.
    const asked = [];
    const plain = await openProgram(browser, site.url, 'kestova1');
    plain.page.on('request', (r) => asked.push(r.url()));
    await waitFrames(plain.page, 5);
    const items = await plain.page.$$eval('.kv-exercise', (els) => els.map((e) => ({
      title: e.querySelector('h3').textContent, href: e.querySelector('a').getAttribute('href'),
      diff: e.querySelector('.kv-diff').textContent})));
    assert.deepEqual(items.map((i) => i.title), ['1. Colour a corner', '2. Turn faster', '3. Wider lines',
                                                 '4. An outline instead of a face',
                                                 '5. Leave out a glEnd(), and let the check find it']);
    assert.equal(items[3].href, 'kestova1.html?exercise=4');
    assert.match(items[3].diff, /^-  glBegin\(GL_TRIANGLES\);$/m);
    assert.match(items[3].diff, /^\+  glBegin\(GL_LINE_LOOP\);$/m);
    assert.match(items[3].diff, /^--- samples\/draw2d\/draw2d_scene\.cpp$/m);
    assert.deepEqual(asked.filter((u) => u.includes('-exercise')), [], 'no exercise is fetched before it is chosen');
    await plain.page.close();

    const {page, consoleLines} = await openProgram(browser, site.url, 'kestova1', {query: '?exercise=4&frame=1&call=19'});
    await heldAt(page, 'frame 1, call 19 of 19');
    assert.equal(await page.$eval('.kv-exercise.kv-running', (e) => e.dataset.exercise), '4');
    const call11 = await page.evaluate(() => window.kestovaStepper.line(11));
    assert.equal(call11, 'glBegin(GL_LINE_LOOP)');  // an exercise has no line information
    const outline = at(await shown(page), ...INSIDE);
    assert.ok(outline.every((v) => v < 30), `the outline leaves the inside black: ${outline}`);
    await page.close();

    const base = await openProgram(browser, site.url, 'kestova1', {query: '?frame=1&call=19'});
    await heldAt(base.page, 'frame 1, call 19 of 19');
    const face = at(await shown(base.page), ...INSIDE);
    assert.ok(face[0] > 100, `the program as it comes fills it: ${face}`);
    assert.equal(consoleLines.filter((l) => l.type === 'error').length, 0, JSON.stringify(consoleLines));
  }, {deadlineMs: 200000});
  console.log('exercises_test: the guide\'s exercises are listed with their diffs and run in the page when chosen');
}

main().catch((e) => {
  console.error(`exercises_test: ${e.stack || e.message}`);
  process.exit(1);
});
