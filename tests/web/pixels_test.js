// pixels_test.js SITE_DIR WEB_FRAMES_DIR MESA_DIR: draws in headless Chromium
// (WebGL on SwiftShader) the frames that Mesa drew into MESA_DIR
// (kestovaN-frameM.ppm), and compares them pixel by pixel against the program's
// BOUNDS: the share of pixels within 8 of Mesa's in every channel, the share
// within 64, and how many pixels are more than 32 off every one of Mesa's pixel and
// its eight neighbours (an edge one pixel over is no fault; a wrong colour is). The
// bounds were measured here (docs/web.md gives the figures). kestova4's texture must equal
// Linux's (kestova4-texture.pam) byte for byte.
// KESTOVA_PIXELS_OUT names a folder to write the browser's frames into, as PPM.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {run, waitStatus} = require('./lib.js');

// Every program's frames are held to the same bounds; kestova4's texture is the
// desktop's, byte for byte (sameTexture below), so it is too.
const BOUNDS = {within8: 0.999, within64: 0.999, outliers: 16};
const OUTLIER = 32;

function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file}: not a binary PPM`);
  return {w: Number(header[1]), h: Number(header[2]), rgb: data.subarray(header[0].length)};
}

// Where Mesa's read-back of the surface's X window holds another window: kestova4's
// picture holder, 1980 twips (132 pixels) square at the client area's corner, over
// the surface's inner area from its 2-pixel edge on. Left out of the comparison.
const HIDDEN = {kestova4: {w: 130, h: 130}};

// The largest channel difference between the browser's pixel i and Mesa's pixel j.
function diff(web, mesa, i, j) {
  let d = 0;
  for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(web.rgba[i * 4 + c] - mesa.rgb[j * 3 + c]));
  return d;
}

function compare(web, mesa, hidden) {
  let within8 = 0, within64 = 0, outliers = 0, counted = 0;
  const {w, h} = mesa;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      if (hidden && x < hidden.w && y < hidden.h) continue;
      ++counted;
      const i = y * w + x;
      const d = diff(web, mesa, i, i);
      if (d <= 8) ++within8;
      if (d <= 64) ++within64;
      if (d <= OUTLIER) continue;
      let best = d;
      for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
          const nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < w && ny < h) best = Math.min(best, diff(web, mesa, i, ny * w + nx));
        }
      }
      if (best > OUTLIER) ++outliers;
    }
  }
  return {within8: within8 / counted, within64: within64 / counted, outliers};
}

// kestova4's texture as it reaches glTexImage2D: the same bytes as the Linux build's,
// where both printed the labels in the same family (the site's face). Both print
// through FreeType, built here from the source of the desktop's own.
function sameTexture(web, mesaDir) {
  const linuxFamily = fs.readFileSync(path.join(mesaDir, 'kestova4-face.txt'), 'utf8').trim();
  const pam = fs.readFileSync(path.join(mesaDir, 'kestova4-texture.pam'));
  const end = pam.indexOf('ENDHDR\n');
  const header = pam.subarray(0, end).toString();
  const linux = {w: Number(/WIDTH (\d+)/.exec(header)[1]), h: Number(/HEIGHT (\d+)/.exec(header)[1]),
                 bytes: pam.subarray(end + 7)};
  if (!web) {
    console.log('FAILED: kestova4-texture: the browser made no texture');
    return false;
  }
  if (linuxFamily !== web.family) {
    console.log(`skipped: kestova4-texture: the Linux build printed in ${linuxFamily || 'no family of its own'}, ` +
                `the site's face is ${web.family}; only the same face gives the same bytes`);
    return true;
  }
  if (web.w !== linux.w || web.h !== linux.h || linux.bytes.length !== linux.w * linux.h * 4) {
    console.log(`FAILED: kestova4-texture: ${web.w} x ${web.h} in the browser, ${linux.w} x ${linux.h} on Linux`);
    return false;
  }
  let differ = 0, first = -1;
  for (let i = 0; i < linux.bytes.length; ++i) {
    if (web.bytes[i] !== linux.bytes[i]) {
      if (first < 0) first = i;
      ++differ;
    }
  }
  if (differ > 0) {
    const texel = first >> 2;
    console.log(`FAILED: kestova4-texture: ${differ} of ${linux.bytes.length} bytes differ from Linux's, the first ` +
                `at texel (${texel % linux.w}, ${Math.floor(texel / linux.w)}): ${web.bytes[first]} here, ` +
                `${linux.bytes[first]} on Linux`);
    return false;
  }
  console.log(`ok: kestova4-texture: all ${linux.bytes.length} bytes equal Linux's (${linux.w} x ${linux.h}, ${web.family})`);
  return true;
}

async function main() {
  const [site, framesDir, mesaDir] = process.argv.slice(2);
  // The page: the site's page code, style and face, and the frames program.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kestova-pixels-'));
  try {
    for (const f of ['page.js', 'kestova.css', 'fonts']) fs.cpSync(path.join(site, f), path.join(dir, f), {recursive: true});
    for (const f of ['kestova_web_frames.js', 'kestova_web_frames.wasm']) fs.copyFileSync(path.join(framesDir, f), path.join(dir, f));
    // The face the site's pages hand their programs, as they name it.
    const face = /data-face="([^"]+)"/.exec(fs.readFileSync(path.join(site, 'kestova4.html'), 'utf8'))[1];
    fs.writeFileSync(path.join(dir, 'index.html'), `<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,">
<link rel="stylesheet" href="kestova.css"><div id="host"></div>
<script src="page.js"></script><script src="kestova_web_frames.js"></script>
<script>
(async () => {
  const bytes = new Uint8Array(await (await fetch('${face}')).arrayBuffer());
  const font = new FontFace(KP_FACE_FAMILY, bytes.slice().buffer);
  document.fonts.add(await font.load());
  window.kestovaPage = new KestovaPage(document.getElementById('host'));
  window.kestovaPage.faceBytes = bytes;
  window.kestovaStatus = null;
  const m = await KestovaProgram({kp: window.kestovaPage});
  window.kestovaStatus = await m.ccall('main', 'number', [], [], {async: true});
})();
</script>`);
    let failed = 0;
    await run(dir, async ({site: server, browser}) => {
      const page = await browser.newPage();
      await page.setViewport({width: 1200, height: 900, deviceScaleFactor: 1});
      await page.goto(server.url, {waitUntil: 'load'});
      const status = await waitStatus(page, 60000);
      if (status !== 0) throw new Error(`the frames program ended with status ${status}`);
      const frames = await page.evaluate(() => Object.fromEntries(Object.entries(window.kestovaFrames).map(
          ([k, v]) => [k, {w: v.w, h: v.h, rgba: Array.from(v.rgba)}])));
      const texture = await page.evaluate(() => window.kestovaTexture &&
          {...window.kestovaTexture, bytes: Array.from(window.kestovaTexture.bytes)});
      if (!sameTexture(texture, mesaDir)) ++failed;
      const mesaFiles = fs.readdirSync(mesaDir).filter((f) => f.endsWith('.ppm')).sort();
      if (mesaFiles.length === 0) throw new Error(`no Mesa frames in ${mesaDir}`);
      for (const file of mesaFiles) {
        const key = file.replace(/\.ppm$/, '');
        const mesa = readPpm(path.join(mesaDir, file));
        const web = frames[key];
        if (!web) {
          console.log(`FAILED: ${key}: the browser drew no such frame`);
          ++failed;
          continue;
        }
        if (web.w !== mesa.w || web.h !== mesa.h) {
          console.log(`FAILED: ${key}: ${web.w} x ${web.h} in the browser, ${mesa.w} x ${mesa.h} with Mesa`);
          ++failed;
          continue;
        }
        if (process.env.KESTOVA_PIXELS_OUT) {
          // The browser's frame beside Mesa's, for a look when they differ.
          const rgb = Buffer.alloc(web.w * web.h * 3);
          for (let i = 0; i < web.w * web.h; ++i) for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = web.rgba[i * 4 + c];
          fs.writeFileSync(path.join(process.env.KESTOVA_PIXELS_OUT, `${key}-web.ppm`),
                           Buffer.concat([Buffer.from(`P6\n${web.w} ${web.h}\n255\n`), rgb]));
        }
        const program = key.split('-')[0];
        const t = BOUNDS;
        const m = compare(web, mesa, HIDDEN[program]);
        const ok = m.within8 >= t.within8 && m.within64 >= t.within64 && m.outliers <= t.outliers;
        if (!ok) ++failed;
        console.log(`${ok ? 'ok' : 'FAILED'}: ${key}: ${(m.within8 * 100).toFixed(3)} % within 8 ` +
                    `(at least ${t.within8 * 100}), ${(m.within64 * 100).toFixed(3)} % within 64 (at least ` +
                    `${t.within64 * 100}), ${m.outliers} off every neighbour by more than ${OUTLIER} ` +
                    `(at most ${t.outliers})`);
      }
    }, {deadlineMs: 200000});
    if (failed > 0) {
      console.log(`pixels_test: ${failed} frame(s) off Mesa's beyond the tolerance`);
      process.exitCode = 1;
    }
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error(`pixels_test: ${e.stack || e.message}`);
  process.exit(1);
});
