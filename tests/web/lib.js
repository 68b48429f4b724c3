// What the page tests and scripts/run-web share: a static server on 127.0.0.1, and
// Debian's Chromium started headless through puppeteer-core. Whoever starts one
// ends it: serve() and launch() return objects whose close() does, and run() closes
// both however the body ends.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const os = require('os');
const puppeteer = require('puppeteer-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.txt': 'text/plain; charset=utf-8', '.webp': 'image/webp',
  '.png': 'image/png', '.svg': 'image/svg+xml',
};

// Serves dir on 127.0.0.1, at port (0: one the system picks), with extra headers on
// every answer. Resolves with {url, close}.
function serve(dir, port = 0, headers = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-store', ...headers});
      res.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`,
               close: () => new Promise((done) => server.close(() => done()))});
    });
  });
}

// Debian's Chromium: KESTOVA_CHROMIUM, else chromium on PATH.
function chromiumPath() {
  if (process.env.KESTOVA_CHROMIUM) return process.env.KESTOVA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (scripts/bootstrap web installs it)');
}

// Headless Chromium with WebGL on SwiftShader, a profile of its own that goes with
// it, and nothing that reaches the network. extra: more switches.
async function launch({extra = [], webgl = true} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kestova-chromium-'));
  const args = [
    '--headless=new', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--force-color-profile=srgb',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-dev-shm-usage',
    `--user-data-dir=${profile}`, ...extra,
  ];
  if (!webgl) args.push('--disable-webgl', '--disable-3d-apis');
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                                          ignoreDefaultArgs: ['--enable-automation'], pipe: true});
  const close = async () => {
    const proc = browser.process();
    try {
      await browser.close();
    } catch (e) {
      // the browser is already gone
    }
    // Our own child only, and only while it still runs.
    if (proc && proc.exitCode === null && proc.signalCode === null) proc.kill('SIGKILL');
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens a program's page at the given device pixel ratio, with query ("?check", say)
// after its address; collects its console.
async function openProgram(browser, base, name, {dpr = 1, query = ''} = {}) {
  const page = await browser.newPage();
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

// Runs body({site, browser}) with a server (options.headers on its answers) and a
// browser that both end afterwards, however the body ends. Past deadlineMs both end
// and the process fails.
async function run(siteDir, body, options = {}) {
  const site = await serve(siteDir, 0, options.headers);
  let chrome = null;
  const deadline = setTimeout(async () => {
    console.error(`timed out after ${options.deadlineMs || 120000} ms`);
    if (chrome) await chrome.close();
    await site.close();
    process.exit(1);
  }, options.deadlineMs || 120000);
  try {
    chrome = await launch(options);
    return await body({site, browser: chrome.browser});
  } finally {
    clearTimeout(deadline);
    if (chrome) await chrome.close();
    await site.close();
  }
}

// Waits for the page's program to end; resolves with its status.
async function waitStatus(page, timeoutMs = 10000) {
  await page.waitForFunction(() => window.kestovaStatus !== null && window.kestovaStatus !== undefined,
                             {timeout: timeoutMs, polling: 20});
  return page.evaluate(() => window.kestovaStatus);
}

module.exports = {serve, launch, openProgram, waitFrames, waitStatus, run, chromiumPath};
