// shoot.js SITE_DIR NAME OUT.png [FRAMES]: opens a program's page in headless
// Chromium, waits for its frames, screenshots the page's window and presses Esc.
// Prints the console and the exit status; fails when no frame came or no window was
// there to shoot.
'use strict';
const {run, openProgram, waitFrames} = require('./lib.js');

async function main() {
  const [site, name, out, framesText] = process.argv.slice(2);
  const frames = Number(framesText || 60);
  await run(site, async ({site: server, browser}) => {
    const {page, consoleLines} = await openProgram(browser, server.url, name);
    await waitFrames(page, frames);
    const win = await page.$('.kv-window');
    if (!win) throw new Error(`${name}: no window on the page`);
    await win.screenshot({path: out});
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.kestovaStatus !== null, {timeout: 10000});
    const status = await page.evaluate(() => window.kestovaStatus);
    for (const line of consoleLines) console.log(`console.${line.type}: ${line.text}`);
    console.log(`${name}: ${await page.evaluate(() => window.kestovaPage.frameTimes.length)} frames, status ${status}`);
    console.log(`screenshot: ${out}`);
  });
}

main().catch((e) => {
  console.error(`shoot: ${e.message}`);
  process.exit(1);
});
