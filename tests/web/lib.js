// What the page tests and scripts/run-web share: a static server on 127.0.0.1, and
// a browser (engines.js: Chromium, Firefox ESR or WebKitGTK). Whoever starts one
// ends it: serve() and launch() return objects whose close() does, and run() closes
// both however the body ends.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const util = require('util');
const zlib = require('zlib');
const engines = require('./engines.js');
const png = require('./png.js');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.txt': 'text/plain; charset=utf-8', '.webp': 'image/webp',
  '.png': 'image/png', '.svg': 'image/svg+xml',
};
// Already compressed (the pictures) or too small to gain: sent as they are.
const COMPRESSED = new Set(['.webp', '.png']);

// Each file's bytes as sent: as it is, and brotli and gzip, made once for each
// version of the file (its size and time), off the main thread, with an ETag for each.
// Brotli at its best for what a page's first frame fetches; a file over a megabyte
// (the twins with line information, fetched only for the stepper and the check) at a
// quality that takes a fraction of a second in place of seconds, so that asking for
// one on a busy machine never waits on its compression.
const BIG = 1 << 20;
const variants = new Map();
const brotli = util.promisify(zlib.brotliCompress), gzip = util.promisify(zlib.gzip);
function variantsOf(file, stat) {
  const key = `${file}\0${stat.size}\0${stat.mtimeMs}`;
  if (!variants.has(key)) {
    variants.set(key, (async () => {
      const data = await fs.promises.readFile(file);
      const tag = crypto.createHash('sha256').update(data).digest('base64url').slice(0, 22);
      const v = {identity: {data, etag: `"${tag}"`}};
      if (!COMPRESSED.has(path.extname(file)) && data.length > 256) {
        const [br, gz] = await Promise.all([
          brotli(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: data.length > BIG ? 5 : 11,
                                 [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length}}),
          gzip(data, {level: data.length > BIG ? 6 : 9})]);
        v.br = {data: br, etag: `"${tag}-br"`};
        v.gzip = {data: gz, etag: `"${tag}-gz"`};
      }
      return v;
    })());
  }
  return variants.get(key);
}

// Compresses every file of the site ahead of its first request, the smallest first
// and one file at a time: the site holds megabytes fetched only when asked for (the
// programs' twins with line information), and a request for a file not yet made
// starts it at once rather than queueing behind all of those for the pool's threads.
// Returns a function that stops it after the file under way.
function warm(root) {
  let stopped = false;
  const files = [];
  for (const entry of fs.readdirSync(root, {withFileTypes: true, recursive: true})) {
    if (!entry.isFile()) continue;
    const file = path.join(entry.parentPath || entry.path, entry.name);
    files.push({file, stat: fs.statSync(file)});
  }
  files.sort((a, b) => a.stat.size - b.stat.size);
  (async () => {
    for (const {file, stat} of files) {
      if (stopped) return;
      await variantsOf(file, stat).catch(() => {});
    }
  })();
  return () => {
    stopped = true;
  };
}

// Serves dir on 127.0.0.1: compressed where the browser takes it (brotli, else
// gzip), revalidated on every visit (no-cache with an ETag, so a second visit moves
// only headers, and a rebuilt file is never stale). Options: port (0: one the system
// picks), headers (extra on every answer), refuse (site paths answered with 404, as
// a host that lost them would), hold (site paths answered only when the test calls
// release(path), as a slow network would be, however long the machine itself takes),
// inject (put first in every page's head, for a test's own script). Resolves with
// {url, release, close}.
function serve(dir, {port = 0, headers = {}, refuse = [], hold = [], inject = ''} = {}) {
  const root = path.resolve(dir);
  const held = new Map(hold.map((p) => [p, []]));
  const server = http.createServer((req, res) => {
    const waiting = held.get(new URL(req.url, 'http://127.0.0.1').pathname.replace(/^\//, ''));
    if (waiting) {
      waiting.push([req, res]);
      return;
    }
    answer(req, res);
  });
  // Answers the requests for path that wait now; later ones wait for the next release.
  const release = (p) => {
    if (!held.has(p)) throw new Error(`release(${p}): the server holds no such path`);
    const waiting = held.get(p);
    held.set(p, []);
    for (const [req, res] of waiting) {
      if (!res.destroyed) answer(req, res);
    }
  };
  const stopWarming = warm(root);
  const answer = async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (refuse.includes(url.pathname.replace(/^\//, ''))) {
      res.writeHead(404).end();
      return;
    }
    let stat = null;
    try {
      stat = fs.statSync(file);
      if (stat.isDirectory()) {
        file = path.join(file, 'index.html');
        stat = fs.statSync(file);
      }
    } catch (e) {
      res.writeHead(404).end();
      return;
    }
    if (inject && file.endsWith('.html')) {
      const page = fs.readFileSync(file, 'utf8').replace('<head>', `<head>\n${inject}`);
      res.writeHead(200, {'Content-Type': TYPES['.html'], 'Cache-Control': 'no-store', ...headers}).end(page);
      return;
    }
    const v = await variantsOf(file, stat);
    const accepts = String(req.headers['accept-encoding'] || '');
    const encoding = v.br && /\bbr\b/.test(accepts) ? 'br' : v.gzip && /\bgzip\b/.test(accepts) ? 'gzip' : null;
    const body = encoding ? v[encoding] : v.identity;
    const head = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                  'ETag': body.etag, 'Vary': 'Accept-Encoding', ...headers};
    if (encoding) head['Content-Encoding'] = encoding;
    const tags = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (tags.includes(body.etag)) {
      res.writeHead(304, head).end();
      return;
    }
    head['Content-Length'] = body.data.length;
    res.writeHead(200, head);
    res.end(req.method === 'HEAD' ? undefined : body.data);
  };
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`, release,
               close: () => new Promise((done) => {
                 stopWarming();
                 held.clear();
                 server.close(() => done());
                 server.closeAllConnections();
               })});
    });
  });
}

// Debian's Chromium, headless with WebGL on SwiftShader, a profile of its own that
// goes with it, and nothing that reaches the network: {browser, close}.
const launch = (options = {}) => engines.launch('chromium', options);

// Opens a program's page at the given device pixel ratio, with query ("?check", say)
// after its address; collects its console. before, a function, runs first in the
// page, ahead of the page's own scripts (Chromium only: the bench's).
async function openProgram(browser, base, name, {dpr = 1, query = '', before = null} = {}) {
  const page = await browser.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push({type: m.type(), text: m.text()}));
  page.on('pageerror', (e) => consoleLines.push({type: 'error', text: String(e)}));
  await page.setViewport({width: 1200, height: 900, deviceScaleFactor: dpr});
  await page.goto(`${base}${name}.html${query}`, {waitUntil: 'load'});
  return {page, consoleLines};
}

// Waits until the page has presented at least n frames, or the program ended.
async function waitFrames(page, n, timeoutMs = 30000) {
  await page.waitForFunction(
      (k) => (window.kestovaPage && window.kestovaPage.frameTimes.length >= k) || window.kestovaStatus !== null &&
          window.kestovaStatus !== undefined,
      {timeout: timeoutMs, polling: 20}, n);
}

// Runs body({site, browser, engine}) with a server (options.headers on its answers,
// options.refuse the paths it answers with 404, options.hold those it answers only at
// site.release(path)) and a browser of options.engine (else
// the test's --engine=NAME, else Chromium) that both end afterwards, however the body
// ends. Past deadlineMs both end and the process fails.
async function run(siteDir, body, options = {}) {
  const engine = options.engine || engines.engineOf();
  const inject = engine === 'webkit' ? engines.CONSOLE_RECORDER : '';
  const site = await serve(siteDir, {headers: options.headers, refuse: options.refuse, hold: options.hold, inject});
  let browser = null;
  const deadline = setTimeout(async () => {
    console.error(`timed out after ${options.deadlineMs || 120000} ms`);
    if (browser) await browser.close();
    await site.close();
    process.exit(1);
  }, options.deadlineMs || 120000);
  try {
    browser = await engines.launch(engine, options);
    return await body({site, browser: browser.browser, engine});
  } finally {
    clearTimeout(deadline);
    if (browser) await browser.close();
    await site.close();
  }
}

// Waits for the page's program to end; resolves with its status.
async function waitStatus(page, timeoutMs = 10000) {
  await page.waitForFunction(() => window.kestovaStatus !== null && window.kestovaStatus !== undefined,
                             {timeout: timeoutMs, polling: 20});
  return page.evaluate(() => window.kestovaStatus);
}

// What the page shows of an element (the program's canvas by default), read from a
// screenshot of the page's viewport in any engine: {w, h, at(x, y) -> [r, g, b]} in
// device pixels from the element's corner. Fails when no screenshot was taken.
async function shownPixels(page, selector = '#kestova-canvas-0') {
  const box = await page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.x * devicePixelRatio, y: r.y * devicePixelRatio, w: r.width * devicePixelRatio,
            h: r.height * devicePixelRatio};
  });
  const shot = png.decode(await page.screenshot({}));
  const x0 = Math.round(box.x), y0 = Math.round(box.y), w = Math.round(box.w), h = Math.round(box.h);
  if (x0 < 0 || y0 < 0 || x0 + w > shot.width || y0 + h > shot.height) {
    throw new Error(`${selector} is not wholly in the ${shot.width} x ${shot.height} screenshot`);
  }
  return {w, h, at: (x, y) => shot.at(x0 + x, y0 + y)};
}

// Named checks that go on after one fails: check(label, body) runs body and prints
// "ok: label" or "FAILED: label" with why; finish() ends the process failed, naming
// the test and how many failed, when any did.
function checks(test) {
  const failures = [];
  const check = async (label, body) => {
    try {
      await body();
      console.log(`ok: ${label}`);
    } catch (e) {
      failures.push(label);
      console.log(`FAILED: ${label}\n  ${(e.stack || e.message).split('\n').join('\n  ')}`);
    }
  };
  const finish = () => {
    if (failures.length === 0) return;
    console.log(`${test}: ${failures.length} failed`);
    process.exit(1);
  };
  return {check, finish};
}

module.exports = {serve, launch, openProgram, waitFrames, waitStatus, run, shownPixels, checks};
