// failure_test.js SITE_DIR [--engine=NAME]: with WebGL turned off in the browser, each
// program shows the failure box (its text, the program's name as its title, one OK
// button) with an English line of its own under it, says why on the console in the
// same line the desktop prints, and OK ends it with status 1 without a frame drawn.
'use strict';
const assert = require('node:assert/strict');
const {run, openProgram, waitStatus} = require('./lib.js');

const MESSAGE = 'OpenGLの初期化に失敗しました。';
const ENGLISH = 'OpenGL could not be initialised: this browser does not give the page WebGL, or has it turned off. ' +
    'OK ends the program.';

async function main() {
  await run(process.argv[2], async ({site, browser}) => {
    for (const name of ['kestova1', 'kestova3', 'kestova4']) {
      const {page, consoleLines} = await openProgram(browser, site.url, name);
      await page.waitForSelector('.kv-box', {timeout: 10000});
      const box = await page.$eval('.kv-box', (b) => ({
        title: b.querySelector('.kv-title').textContent,
        text: b.querySelector('.kv-box-text').textContent,
        buttons: [...b.querySelectorAll('button')].map((x) => x.textContent),
      }));
      assert.deepEqual(box, {title: name, text: MESSAGE, buttons: ['OK']}, name);
      const english = await page.evaluate(() => {
        const line = document.querySelector('.kv-box + .kv-box-en');
        return line && {lang: line.lang, text: line.textContent, inBox: line.closest('.kv-box') !== null};
      });
      assert.deepEqual(english, {lang: 'en', text: ENGLISH, inBox: false}, `${name}: the English line under the box`);
      assert.equal(await page.evaluate(() => window.kestovaStatus), null, `${name} waits for OK`);
      await page.click('.kv-ok');
      assert.equal(await waitStatus(page), 1, name);
      assert.equal(await page.$('.kv-box'), null);
      assert.equal(await page.evaluate(() => window.kestovaPage.frameTimes.length), 0, `${name} drew no frame`);
      const errors = consoleLines.filter((l) => l.type === 'error').map((l) => l.text);
      assert.deepEqual(errors, [`${name}: OpenGL could not start: WebGL is not available`]);
      await page.close();
    }
  }, {webgl: false});
  console.log('failure_test: without WebGL each program shows the failure box and ends with status 1');
}

main().catch((e) => {
  console.error(`failure_test: ${e.stack || e.message}`);
  process.exit(1);
});
