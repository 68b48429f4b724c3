// web_bench.js SITE_DIR [REPETITIONS]: the page's figures, each a ratio of two
// figures measured in this run, as rows for scripts/bench (KESTOVA_BENCH_ROWS, else
// stdout), and each program's size as a server sends it (gzip):
//   - a frame's cost (from the moment its loop read the clock to its SwapBuffers)
//     against a page's WebGL clear (from before it to after gl.finish), both on the
//     finer clock of a cross-origin isolated page;
//   - the frame loop's pacing, median and 99th percentile of the gaps, against 18 ms;
//   - page load to the first frame against a minimal WebGL page that draws one clear;
//   - the share of the page's main thread busy while it animates (the desktop's loop
//     keeps one processor busy; this one sleeps until the next frame is due);
//   - a step of the stepper at a held frame's last call (the whole frame drawn again
//     by the inspector) against the program's own frames, each from its first call
//     to its swap.
// Medians of the repetitions. Run by scripts/bench; never part of the tests.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {run, openProgram, waitFrames, waitStatus} = require('../tests/web/lib.js');

const PROGRAMS = ['kestova1', 'kestova2', 'kestova3', 'kestova4'];
const FRAMES = 200;
// A page that is not cross-origin isolated reads performance.now() to 0.1 ms, about
// a frame's whole cost here; an isolated one, to 5 us.
const ISOLATED = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};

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

async function main() {
  const site = process.argv[2];
  const reps = Number(process.argv[3] || 5);
  for (const name of PROGRAMS) {
    const bytes = ['.js', '.wasm'].map((s) => zlib.gzipSync(fs.readFileSync(path.join(site, name + s))).length);
    row(`${name} page size (wasm + js, gzip)`, '-', `${((bytes[0] + bytes[1]) / 1024).toFixed(1)} KiB ` +
        `(wasm ${(bytes[1] / 1024).toFixed(1)}, js ${(bytes[0] / 1024).toFixed(1)})`);
  }
  fs.writeFileSync(path.join(site, 'bench-minimal.html'), MINIMAL);
  try {
    await run(site, async ({site: server, browser}) => {
      const minimal = {first: [], clear: []};
      const programs = Object.fromEntries(PROGRAMS.map((p) => [p, {first: [], cost: [], gaps: [], busy: [],
                                                                   step: []}]));
      for (let r = 0; r < reps; ++r) {
        // Taking turns, so that both figures of a ratio share the machine's mood.
        const page = await browser.newPage();
        await page.goto(`${server.url}bench-minimal.html`, {waitUntil: 'load'});
        await page.waitForFunction(() => window.kestovaClears, {timeout: 30000});
        if (!(await page.evaluate(() => window.crossOriginIsolated))) {
          throw new Error('the minimal page is not cross-origin isolated: its clock is too coarse');
        }
        minimal.first.push(await page.evaluate(() => window.kestovaFirstFrame));
        minimal.clear.push(median(await page.evaluate(() => window.kestovaClears)));
        await page.close();
        for (const name of PROGRAMS) {
          const {page: p} = await openProgram(browser, server.url, name);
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
        row(`${name} page main thread busy while animating`, '-', `${(median(m.busy) * 100).toFixed(0)} %`);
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
