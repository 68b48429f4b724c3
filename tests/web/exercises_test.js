// exercises_test.js SITE_DIR [--engine=NAME]: the guides' exercises in the page.
// Under kestova1 stands a list of its guide's five exercises, each with the diff its
// edit makes; the page fetches none of them until one is chosen. Chosen, exercise 4
// (an outline instead of a face) runs in place of the program: held by the stepper
// at frame 1's end, its triangle is an outline, where the program as it comes fills
// it; and its call list holds the GL_LINE_LOOP the exercise asks for, at its line in
// the scene with the edit made (the build's edited copy, read here). Exercise 5 (a
// glEnd left out) opened with ?check prints the line its guide shows. kestova3's
// exercise 4 (flat shading) runs too: the state its frame meets is flat shaded, and
// the stepper draws that frame's spheres in facets, unlike the program's.
'use strict';
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const {run, openProgram, waitFrames, shownPixels} = require('./lib.js');

// Inside kestova1's frame 1 triangle, away from the cross and from its edges.
const INSIDE = [315, 187];
const heldAt = (page, text) => page.waitForFunction(
    (t) => document.querySelector('.kv-stepper.kv-held .kv-step-where')?.textContent === t,
    {timeout: 20000, polling: 20}, text);
// Held at a frame's end, whatever its number of calls: the stepper's place.
const heldAtEnd = async (page, frame) => {
  await page.waitForFunction(
      (f) => new RegExp(`^frame ${f}, call (\\d+) of \\1$`)
          .test(document.querySelector('.kv-stepper.kv-held .kv-step-where')?.textContent || ''),
      {timeout: 60000, polling: 50}, frame);
  return page.$eval('.kv-step-where', (e) => e.textContent);
};
// The files the page has fetched so far, as the engine's resource timing lists them.
const fetched = (page) => page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));

// The guide's exercises under a program, as the page lists them.
const listed = (page) => page.$$eval('.kv-exercise', (els) => els.map((e) => ({
  title: e.querySelector('h3').textContent, href: e.querySelector('a').getAttribute('href'),
  diff: e.querySelector('.kv-diff').textContent})));

// How many of the two pictures' pixels differ by more than 8 in a channel.
function differing(a, b) {
  let n = 0;
  for (let y = 0; y < a.h; ++y) {
    for (let x = 0; x < a.w; ++x) {
      const p = a.at(x, y), q = b.at(x, y);
      if (p.some((v, c) => Math.abs(v - q[c]) > 8)) ++n;
    }
  }
  return n;
}

async function main() {
  await run(process.argv[2], async ({site, browser, engine}) => {
    // The list, and nothing of it fetched.
    const plain = await openProgram(browser, site.url, 'kestova1');
    await waitFrames(plain.page, 5);
    const items = await listed(plain.page);
    assert.deepEqual(items.map((i) => i.title), ['1. Colour a corner', '2. Turn faster', '3. Wider lines',
                                                 '4. An outline instead of a face',
                                                 '5. Leave out a glEnd(), and let the check find it']);
    assert.equal(items[3].href, 'kestova1.html?exercise=4');
    assert.match(items[3].diff, /^-  glBegin\(GL_TRIANGLES\);$/m);
    assert.match(items[3].diff, /^\+  glBegin\(GL_LINE_LOOP\);$/m);
    assert.match(items[3].diff, /^--- samples\/draw2d\/draw2d_scene\.cpp$/m);
    const before = await fetched(plain.page);
    assert.ok(before.some((u) => u.endsWith('/kestova1.wasm')), `the page's own program is among its fetches: ${before}`);
    assert.deepEqual(before.filter((u) => u.includes('-exercise')), [], 'no exercise is fetched before it is chosen');
    await plain.page.close();

    const {page, consoleLines} = await openProgram(browser, site.url, 'kestova1', {query: '?exercise=4&frame=1&call=19'});
    await heldAt(page, 'frame 1, call 19 of 19');
    assert.ok((await fetched(page)).some((u) => u.endsWith('/kestova1-exercise4-lines.js')),
              'chosen for the stepper, its twin with line information is fetched');
    assert.equal(await page.$eval('.kv-exercise.kv-running', (e) => e.dataset.exercise), '4');
    // Its line, where the source holds it in the build's copy of the scene with the
    // edit made; WebKit's stacks give no wasm offsets, and there the call comes alone.
    const copy = fs.readFileSync(path.join(process.argv[2], '..', 'exercises', 'kestova1', '4', 'draw2d_scene.cpp'),
                                 'utf8').split('\n');
    const loop = copy.findIndex((l) => l.includes('glBegin(GL_LINE_LOOP);')) + 1;
    assert.ok(loop > 0, 'the build\'s copy holds the exercise\'s edit');
    const call11 = await page.evaluate(() => window.kestovaStepper.line(11));
    assert.equal(call11, (engine === 'webkit' ? '' : `samples/draw2d/draw2d_scene.cpp:${loop}: `) + 'glBegin(GL_LINE_LOOP)');
    // Stepping a primitive at a time finds the glEnd without a source line to read.
    await page.$eval('.kv-stepper', (e) => e.focus());
    await page.keyboard.press('Home');
    await heldAt(page, 'frame 1, call 1 of 19');
    await page.keyboard.press('ArrowDown');
    await heldAt(page, 'frame 1, call 10 of 19');
    await page.keyboard.press('End');
    await heldAt(page, 'frame 1, call 19 of 19');
    const outline = (await shownPixels(page)).at(...INSIDE);
    assert.ok(outline.every((v) => v < 30), `the outline leaves the inside black: ${outline}`);
    await page.close();

    // The guide's mistake made on purpose, with the check on: its console has the line
    // the guide shows, read from the guide.
    const guide = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'kestova1.md'), 'utf8');
    const shownLine = guide.split('\n').find((l) => l.startsWith('kestova1: frame 1, DrawFrame: samples/'));
    assert.ok(shownLine, 'the guide shows the check\'s line for exercise 5');
    if (engine === 'webkit') {
      console.log('  (webkit: exercise 5\'s check line not compared: its stacks give no wasm offsets)');
    } else {
      const checked = await openProgram(browser, site.url, 'kestova1', {query: '?exercise=5&check'});
      const said = () => checked.consoleLines.filter((l) => l.text.startsWith('kestova1: frame ')).map((l) => l.text);
      for (const until = Date.now() + 20000; said().length === 0 && Date.now() < until;) {
        await new Promise((r) => setTimeout(r, 50));
      }
      await waitFrames(checked.page, 5);
      assert.deepEqual(said(), [shownLine], 'exercise 5 with ?check prints the line its guide shows, once');
      await checked.page.close();
    }

    const base = await openProgram(browser, site.url, 'kestova1', {query: '?frame=1&call=19'});
    await heldAt(base.page, 'frame 1, call 19 of 19');
    const face = (await shownPixels(base.page)).at(...INSIDE);
    assert.ok(face[0] > 100, `the program as it comes fills it: ${face}`);
    assert.equal(consoleLines.filter((l) => l.type === 'error').length, 0, JSON.stringify(consoleLines));
    await base.page.close();

    // kestova3's flat shading: set once in the set-up, met by every frame after it,
    // and put back by the stepper before it draws the held frame again.
    const flat = await openProgram(browser, site.url, 'kestova3', {query: '?exercise=4&frame=1'});
    const flatItem = (await listed(flat.page)).find((i) => i.href === 'kestova3.html?exercise=4');
    assert.ok(flatItem, 'kestova3 lists its flat shading exercise');
    assert.equal(flatItem.title, '4. Flat shading');
    assert.match(flatItem.diff, /^\+  glShadeModel\(GL_FLAT\);$/m);
    await flat.page.waitForSelector('.kv-stepper.kv-held', {timeout: 60000});
    await flat.page.$eval('.kv-stepper', (e) => e.focus());
    await flat.page.keyboard.press('End');
    const end = await heldAtEnd(flat.page, 1);
    const flatState = await flat.page.$eval('.kv-state', (e) => e.textContent);
    assert.match(flatState, /^ {2}shade model GL_FLAT$/m);
    const facets = await shownPixels(flat.page);
    assert.equal(flat.consoleLines.filter((l) => l.type === 'error').length, 0, JSON.stringify(flat.consoleLines));
    await flat.page.close();

    const smooth = await openProgram(browser, site.url, 'kestova3', {query: '?frame=1'});
    await smooth.page.waitForSelector('.kv-stepper.kv-held', {timeout: 60000});
    await smooth.page.$eval('.kv-stepper', (e) => e.focus());
    await smooth.page.keyboard.press('End');
    assert.equal(await heldAtEnd(smooth.page, 1), end, 'the same frame, call for call');
    assert.match(await smooth.page.$eval('.kv-state', (e) => e.textContent), /^ {2}shade model GL_SMOOTH$/m);
    const blended = await shownPixels(smooth.page);
    const n = differing(facets, blended);
    // Measured: about 10 500 of the 400 x 400 pixels; none when both are drawn alike.
    assert.ok(n > 2000, `the flat spheres differ from the smooth ones in ${n} pixels`);
    await smooth.page.close();
  }, {deadlineMs: 250000});
  console.log('exercises_test: the guides\' exercises are listed with their diffs and run in the page when chosen');
}

main().catch((e) => {
  console.error(`exercises_test: ${e.stack || e.message}`);
  process.exit(1);
});
