// web_bench.js SITE_DIR [REPETITIONS]: the page's figures, each a ratio of two
// figures measured in this run, as rows for scripts/bench (KESTOVA_BENCH_ROWS, else
// stdout), and each program's size as a server sends it (gzip):
//   - a frame's cost (from the moment its loop read the clock to its SwapBuffers)
//     against a page's WebGL clear (from before it to after gl.finish), both on the
//     finer clock of a cross-origin isolated page;
//   - the frame loop's pacing, median and 99th percentile of the gaps, against 18 ms;
//   - page load to the first frame against a minimal WebGL page that draws one clear,
//     and where the page's time to it goes (read from outside the page);
//   - the share of the page's main thread busy while it animates (the desktop's loop
//     keeps one processor busy; this one sleeps until the next frame is due);
//   - the bytes a first visit moves over the wire by the first frame, against 300 KB,
//     and what a second visit moves;
//   - the first frame on a slow phone network (1.44 Mbps down, 562.5 ms round trip,
//     DevTools' throttling) from an empty cache, against 4 s;
//   - a step of the stepper at a held frame's last call (the whole frame drawn again
//     by the inspector) against the program's own frames, each from its first call
//     to its swap.
// Medians of the repetitions. Run by scripts/bench; never part of the tests.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {run, openProgram, waitFrames, waitStatus} = require('../tests/web/lib.js');
const registry = require('../tests/web/programs.js');

const PROGRAMS = registry.programs().map((p) => p.name);
const FRAMES = 200;
// A page that is not cross-origin isolated reads performance.now() to 0.1 ms, about
// a frame's whole cost here; an isolated one, to 5 us.
const ISOLATED = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};

// The slow network: Chromium's throttling, in bytes a second and milliseconds.
const SLOW = {offline: false, latency: 562.5, downloadThroughput: 1.44e6 / 8, uploadThroughput: 0.675e6 / 8};
const BYTES_AIMED_AT = 300 * 1000, SLOW_FIRST_FRAME_AIMED_AT_MS = 4000;

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const percentile = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * p))];
const ratio = (a, b) => (a > 0 && b > 0 ? `${(a / b).toFixed(2)}x` : '-');

function row(figure, r, absolute) {
  const line = `${figure}\t${r}\t${absolute}\n`;
  if (process.env.KESTOVA_BENCH_ROWS) {
    fs.appendFileSync(process.env.KESTOVA_BENCH_ROWS, line);
  } else {
    process.stdout.write(line);
  }
}

// The minimal page: one WebGL clear in the first frame, timed like the programs.
const MINIMAL = `<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><canvas width="450" height="390"></canvas>
<script>
const gl = document.querySelector('canvas').getContext('webgl', {alpha: false, depth: true, antialias: false});
const clears = [];
window.kestovaFirstFrame = null;
function frame() {
  const start = performance.now();
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.finish();
  clears.push(performance.now() - start);
  if (window.kestovaFirstFrame === null) window.kestovaFirstFrame = performance.now();
  if (clears.length < ${FRAMES}) setTimeout(frame, 18); else window.kestovaClears = clears;
}
frame();
</script>`;

// Put first in every page the bench opens: the moments a page's start passes through,
// on its own clock (performance.now()), without anything in the pages themselves: when
// run.js runs (it makes window.kestovaPage), when the module is instantiated (its
// face and module are in), when main makes the window, and how long making the
// WebGL context takes.
const MOMENTS = () => {
  const m = window.kestovaMoments = {context: []};
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const start = performance.now();
    const made = getContext.call(this, kind, ...rest);
    if (kind === 'webgl') m.context.push([start, performance.now()]);
    return made;
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...args) {
    if (m.instantiate === undefined) m.instantiate = performance.now();
    return instantiate.apply(this, args);
  };
  let page;
  Object.defineProperty(window, 'kestovaPage', {configurable: true, get: () => page, set(p) {
    page = p;
    if (m.run === undefined) m.run = performance.now();
    const createWindow = p.createWindow;
    p.createWindow = function (...args) {
      if (m.window === undefined) m.window = performance.now();
      return createWindow.apply(this, args);
    };
  }});
};

// Where a page's time to its first frame went, in ms, from the moments above.
function phases(moments, first) {
  const [start, made] = moments.context[0] || [NaN, NaN];
  return {scripts: moments.run, files: moments.instantiate - moments.run, main: moments.window - moments.instantiate,
          context: made - start, rest: first - moments.window - (made - start)};
}

// Bytes over the wire (headers and encoded bodies: transferSize) of the page and of
// every file whose answer ended by its first frame, and when that frame came.
async function firstVisitFigures(page) {
  await page.waitForFunction(() => window.kestovaPage && window.kestovaPage.frameTimes.length > 0,
                             {timeout: 120000, polling: 20});
  return page.evaluate(() => {
    const first = window.kestovaPage.frameTimes[0];
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const bytes = entries.filter((e) => e.responseEnd <= first).reduce((sum, e) => sum + e.transferSize, 0);
    return {first, bytes};
  });
}

// A visit from an empty cache (a context of its own), on the slow network or not,
// then a second visit in the same context.
async function visits(browser, url, slow) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    if (slow) await cdp.send('Network.emulateNetworkConditions', SLOW);
    await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 120000});
    const firstVisit = await firstVisitFigures(page);
    await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 120000});
    const secondVisit = await firstVisitFigures(page);
    await page.close();
    return {firstVisit, secondVisit};
  } finally {
    await context.close();
  }
}

async function main() {
  const site = process.argv[2];
  const reps = Number(process.argv[3] || 5);
  const brotli = (file) => zlib.brotliCompressSync(fs.readFileSync(path.join(site, file)),
                                                   {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  const face = /data-face="([^"]+)"/.exec(fs.readFileSync(path.join(site, 'kestova1.html'), 'utf8'))[1];
  for (const name of PROGRAMS) {
    const [js, wasm, html, faceBytes] = [`${name}.js`, `${name}.wasm`, `${name}.html`, face].map(brotli);
    const total = js + wasm + html + faceBytes + ['page.js', 'run.js', 'kestova.css'].map(brotli).reduce((a, b) => a + b);
    row(`${name} page files by the first frame, as brotli`, ratio(total, BYTES_AIMED_AT),
        `${(total / 1024).toFixed(1)} KiB (wasm ${(wasm / 1024).toFixed(1)}, js ${(js / 1024).toFixed(1)}, ` +
        `page ${(html / 1024).toFixed(1)}, face ${(faceBytes / 1024).toFixed(1)})`);
  }
  fs.writeFileSync(path.join(site, 'bench-minimal.html'), MINIMAL);
  try {
    await run(site, async ({site: server, browser}) => {
      const minimal = {first: [], clear: [], context: []};
      const programs = Object.fromEntries(PROGRAMS.map((p) => [p, {first: [], cost: [], gaps: [], busy: [], slow: [],
                                                                   bytes: [], again: [], phases: [],
                                                                   step: []}]));
      // A first load, untimed: the browser starts its GPU process for the first WebGL
      // context, which neither figure should carry.
      const warm = await browser.newPage();
      await warm.goto(`${server.url}bench-minimal.html`, {waitUntil: 'load'});
      await warm.waitForFunction(() => window.kestovaFirstFrame !== null, {timeout: 30000});
      await warm.close();
      for (let r = 0; r < reps; ++r) {
        // Taking turns, so that both figures of a ratio share the machine's mood.
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(MOMENTS);
        await page.goto(`${server.url}bench-minimal.html`, {waitUntil: 'load'});
        await page.waitForFunction(() => window.kestovaClears, {timeout: 30000});
        if (!(await page.evaluate(() => window.crossOriginIsolated))) {
          throw new Error('the minimal page is not cross-origin isolated: its clock is too coarse');
        }
        minimal.first.push(await page.evaluate(() => window.kestovaFirstFrame));
        minimal.context.push(await page.evaluate(() => window.kestovaMoments.context[0]));
        minimal.clear.push(median(await page.evaluate(() => window.kestovaClears)));
        await page.close();
        for (const name of PROGRAMS) {
          const {page: p} = await openProgram(browser, server.url, name, {before: MOMENTS});
          await waitFrames(p, 10, 60000);
          // The main thread's busy time (Chromium's TaskDuration) over the animation.
          const before = await p.metrics(), beforeWall = Date.now();
          await waitFrames(p, FRAMES + 1, 60000);
          const after = await p.metrics(), wall = (Date.now() - beforeWall) / 1000;
          programs[name].busy.push((after.TaskDuration - before.TaskDuration) / wall);
          const f = await p.evaluate(() => ({times: window.kestovaPage.frameTimes.slice(),
                                               clocks: window.kestovaPage.frameClocks.slice(),
                                               starts: window.kestovaPage.frameStarts.slice(),
                                               isolated: window.crossOriginIsolated}));
          if (!f.isolated) throw new Error(`${name}'s page is not cross-origin isolated: its clock is too coarse`);
          const m = programs[name];
          m.first.push(f.times[0]);
          m.phases.push(phases(await p.evaluate(() => window.kestovaMoments), f.times[0]));
          // From the moment the loop read its clock to the swap: the frame's own cost.
          m.cost.push(median(f.times.slice(1).map((t, i) => t - f.starts[i + 1])));
          for (let i = 2; i < f.clocks.length; ++i) m.gaps.push(f.clocks[i] - f.clocks[i - 1]);
          // Paused: the frame being drawn is held; each step draws it whole again.
          await p.click('.kv-pause');
          await p.waitForSelector('.kv-stepper.kv-held', {timeout: 60000});
          m.step.push(await p.evaluate(() => {
            const s = window.kestovaStepper, times = [];
            for (let i = 0; i < 20; ++i) {
              const t = performance.now();
              s.module._kestova_draw_to(s.count);
              times.push(performance.now() - t);
            }
            times.sort((a, b) => a - b);
            return times[10];
          }));
          await p.click('.kv-pause');
          // The keys go to the program's window again, as a click on it would make them.
          await p.evaluate(() => window.kestovaPage.focusables[0].focus());
          await p.keyboard.press('Escape');
          await waitStatus(p);
          await p.close();
          // From an empty cache: on the slow network, and as it is (its bytes).
          const slow = await visits(browser, `${server.url}${name}.html`, true);
          m.slow.push(slow.firstVisit.first);
          const fast = await visits(browser, `${server.url}${name}.html`, false);
          m.bytes.push(fast.firstVisit.bytes);
          m.again.push(fast.secondVisit.bytes);
        }
      }
      const clear = median(minimal.clear), first = median(minimal.first);
      for (const name of PROGRAMS) {
        const m = programs[name];
        const cost = median(m.cost), start = median(m.first);
        row(`${name} page frame cost vs a WebGL clear`, ratio(cost, clear),
            `${cost.toFixed(3)} ms vs ${clear.toFixed(3)} ms`);
        row(`${name} page pacing median vs 18 ms`, ratio(median(m.gaps), 18), `${median(m.gaps).toFixed(1)} ms`);
        row(`${name} page pacing p99 vs 18 ms`, ratio(percentile(m.gaps, 0.99), 18),
            `${percentile(m.gaps, 0.99).toFixed(1)} ms`);
        row(`${name} page load to first frame vs a minimal WebGL page`, ratio(start, first),
            `${start.toFixed(0)} ms vs ${first.toFixed(0)} ms`);
        // Each part a median of its own, so the parts need not add up to the whole.
        const part = (k) => median(m.phases.map((x) => x[k])).toFixed(0);
        row(`${name} page first frame: where its time goes`, '-',
            `run.js runs at ${part('scripts')} ms; then module and face ${part('files')}, main to its window ` +
            `${part('main')}, WebGL context ${part('context')}, the rest of set-up and the frame ${part('rest')} ` +
            `(the minimal page's script runs at ${median(minimal.context.map((c) => c[0])).toFixed(0)} ms, ` +
            `its context ${median(minimal.context.map((c) => c[1] - c[0])).toFixed(0)})`);
        row(`${name} page main thread busy while animating`, '-', `${(median(m.busy) * 100).toFixed(0)} %`);
        row(`${name} page bytes over the wire by the first frame vs 300 KB`, ratio(median(m.bytes), BYTES_AIMED_AT),
            `${(median(m.bytes) / 1024).toFixed(1)} KiB; a second visit ${(median(m.again) / 1024).toFixed(1)} KiB`);
        row(`${name} page first frame on a slow network (1.44 Mbps, 562.5 ms) vs 4 s`,
            ratio(median(m.slow), SLOW_FIRST_FRAME_AIMED_AT_MS), `${median(m.slow).toFixed(0)} ms from an empty cache`);
        row(`${name} page step at the held frame's last call vs a frame`, ratio(median(m.step), cost),
            `${median(m.step).toFixed(3)} ms vs ${cost.toFixed(3)} ms`);
      }
    }, {deadlineMs: 600000, headers: ISOLATED});
  } finally {
    fs.rmSync(path.join(site, 'bench-minimal.html'), {force: true});
  }
}

main().catch((e) => {
  console.error(`web_bench: ${e.stack || e.message}`);
  process.exit(1);
});
