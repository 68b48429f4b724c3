// The three engines the page tests run in, each from Debian's packages, behind one
// small interface: launch(engine, options) resolves with {engine, browser, close},
// where browser.newPage() gives a page with the part of puppeteer's Page the tests
// use (goto, setViewport, evaluate, waitForFunction, $, $$, $eval, $$eval, click,
// keyboard, mouse, touchscreen, screenshot, on('console'), close).
//   chromium  Debian's Chromium, headless, through puppeteer-core (CDP)
//   firefox   Firefox ESR through puppeteer-core over WebDriver BiDi, on the X display
//             the test runs on (headless Firefox has no WebGL)
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver, driven by
//             selenium-webdriver (classic WebDriver), on that X display
// Whoever launches one ends it with close(): the browser, and the driver process.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {decode: decodePng} = require('./png.js');

const ENGINES = ['chromium', 'firefox', 'webkit'];
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// A program on PATH (or in the variable's path): where it is, or an error naming the package.
function program(variable, name, pkg) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, name);
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`no ${name} on PATH (scripts/bootstrap web installs ${pkg})`);
}

// The engine a test runs in: its --engine=NAME argument, else KESTOVA_WEB_ENGINE, else Chromium.
function engineOf(argv = process.argv) {
  const arg = argv.find((a) => a.startsWith('--engine='));
  const engine = arg ? arg.slice('--engine='.length) : process.env.KESTOVA_WEB_ENGINE || 'chromium';
  if (!ENGINES.includes(engine)) throw new Error(`no engine named ${engine} (${ENGINES.join(', ')})`);
  return engine;
}

// Ends a child process of ours, only while it still runs as ours.
function endChild(proc, group = false) {
  if (!proc || proc.exitCode !== null || proc.signalCode !== null) return;
  try {
    if (group) process.kill(-proc.pid, 'SIGKILL');
    else proc.kill('SIGKILL');
  } catch (e) {
    // it ended meanwhile
  }
}

async function launchChromium({extra = [], webgl = true}, profile) {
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
  return puppeteer.launch({executablePath: program('KESTOVA_CHROMIUM', 'chromium', 'chromium'), headless: true, args,
                           ignoreDefaultArgs: ['--enable-automation'], pipe: true});
}

async function launchFirefox({webgl = true}, profile) {
  if (!process.env.DISPLAY) throw new Error('Firefox needs an X display for WebGL (run it under tests/support/with_xvfb)');
  return puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: false, userDataDir: profile,
    executablePath: program('KESTOVA_FIREFOX', 'firefox-esr', 'firefox-esr'),
    extraPrefsFirefox: {
      'webgl.disabled': !webgl, 'webgl.force-enabled': webgl,
      // Touch events on a desktop, for the tests that touch the page.
      'dom.w3c_touch_events.enabled': 1,
      // Nothing reaches the network, and a page's timers are not held back.
      'network.captive-portal-service.enabled': false, 'app.update.enabled': false, 'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false, 'extensions.update.enabled': false, 'dom.min_background_timeout_value': 4,
    },
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const {port} = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function launchWebKit({webgl = true}) {
  if (!process.env.DISPLAY) throw new Error('WebKitGTK needs an X display (run it under tests/support/with_xvfb)');
  const {Builder} = require('selenium-webdriver');
  const port = await freePort();
  // Its own process group, so that the MiniBrowser it starts ends with it.
  const driverProc = spawn(program('KESTOVA_WEBKITWEBDRIVER', 'WebKitWebDriver', 'webkit2gtk-driver'),
                           [`--port=${port}`, '--host=local'], {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  let said = '';
  driverProc.stderr.on('data', (d) => {
    said += d;
  });
  const close = async (driver) => {
    if (driver) {
      try {
        await driver.quit();
      } catch (e) {
        // the session is already gone
      }
    }
    endChild(driverProc, true);
  };
  try {
    const url = `http://127.0.0.1:${port}`;
    for (let i = 0; ; ++i) {
      try {
        const r = await fetch(`${url}/status`);
        if (r.ok) break;
      } catch (e) {
        if (i > 100 || driverProc.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${said.trim()}`);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
    const driver = await new Builder().usingServer(url).withCapabilities({
      'browserName': 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: process.env.KESTOVA_MINIBROWSER || MINIBROWSER,
                                   args: ['--automation', `--enable-webgl=${webgl}`]},
    }).build();
    return {browser: new WebKitBrowser(driver), close: () => close(driver)};
  } catch (e) {
    await close(null);
    throw e;
  }
}

// Launches an engine: {engine, browser, close}. options: webgl (false turns it off),
// extra (more Chromium switches).
async function launch(engine, options = {}) {
  if (engine === 'webkit') return {engine, ...(await launchWebKit(options))};
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `kestova-${engine}-`));
  let browser = null;
  try {
    browser = engine === 'firefox' ? await launchFirefox(options, profile) : await launchChromium(options, profile);
  } catch (e) {
    fs.rmSync(profile, {recursive: true, force: true});
    throw e;
  }
  const close = async () => {
    const proc = browser.process();
    try {
      await browser.close();
    } catch (e) {
      // the browser is already gone
    }
    endChild(proc);
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {engine, browser, close};
}

// --- WebKitGTK: the page interface over classic WebDriver ------------------------------

// Puppeteer's key names as WebDriver's key values.
const KEYS = {
  Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Escape: '\uE00C',
  PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015',
};
const keyOf = (k) => KEYS[k] || k;

// Console lines of the page, kept by a script the test's server puts first in the
// page's head (classic WebDriver has no console of its own).
const CONSOLE_RECORDER = `<script>(function () {
  const kept = window.__kestovaConsole = [];
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type].bind(console);
    console[type] = (...args) => { kept.push({type: type === 'warn' ? 'warn' : type, text: args.map(String).join(' ')}); original(...args); };
  }
  addEventListener('error', (e) => kept.push({type: 'error', text: String(e.message)}));
  addEventListener('unhandledrejection', (e) => kept.push({type: 'error', text: String(e.reason)}));
})();</script>`;

// The mark that tells a screenshot taken after a change from one taken before it
// (WebKitPage.current): a colour the pages do not use (not kestova4's magenta key).
const MARK_ID = 'kestova-screenshot-mark';
const MARK = [7, 250, 131];

class WebKitBrowser {
  constructor(driver) {
    this.driver = driver;
  }

  async newPage() { return new WebKitPage(this.driver); }
}

class WebKitElement {
  constructor(page, element) {
    this.page = page;
    this.element = element;
  }

  async boundingBox() {
    const r = await this.page.driver.executeScript('const r = arguments[0].getBoundingClientRect(); ' +
                                                       'return {x: r.x, y: r.y, width: r.width, height: r.height};',
                                                   this.element);
    return r;
  }

  async click() { await this.element.click(); }

  async $(selector) {
    const found = await this.element.findElements({css: selector});
    return found.length > 0 ? new WebKitElement(this.page, found[0]) : null;
  }

  async screenshot({path: file}) {
    await this.page.current();
    const png = Buffer.from(await this.element.takeScreenshot(), 'base64');
    if (file) fs.writeFileSync(file, png);
    return png;
  }
}

class WebKitPage {
  constructor(driver) {
    this.driver = driver;
    this.listeners = {console: [], pageerror: []};
    this.keyboard = {
      press: (key) => this.actions([{type: 'key', id: 'keys', actions: [{type: 'keyDown', value: keyOf(key)},
                                                                         {type: 'keyUp', value: keyOf(key)}]}]),
      down: (key) => this.actions([{type: 'key', id: 'keys', actions: [{type: 'keyDown', value: keyOf(key)}]}]),
      up: (key) => this.actions([{type: 'key', id: 'keys', actions: [{type: 'keyUp', value: keyOf(key)}]}]),
    };
    const pointer = (id, kind, actions) => this.actions([{type: 'pointer', id, parameters: {pointerType: kind}, actions}]);
    const moves = (from, x, y, steps) => {
      const out = [];
      for (let i = 1; i <= steps; ++i) {
        out.push({type: 'pointerMove', origin: 'viewport', duration: 0, x: Math.round(from.x + (x - from.x) * i / steps),
                  y: Math.round(from.y + (y - from.y) * i / steps)});
      }
      return out;
    };
    this.at = {x: 0, y: 0};
    this.mouse = {
      move: async (x, y, {steps = 1} = {}) => {
        await pointer('mouse', 'mouse', moves(this.at, x, y, steps));
        this.at = {x, y};
      },
      down: () => pointer('mouse', 'mouse', [{type: 'pointerDown', button: 0}]),
      up: () => pointer('mouse', 'mouse', [{type: 'pointerUp', button: 0}]),
      click: async (x, y) => {
        await pointer('mouse', 'mouse', [...moves(this.at, x, y, 1), {type: 'pointerDown', button: 0},
                                         {type: 'pointerUp', button: 0}]);
        this.at = {x, y};
      },
    };
    this.finger = {x: 0, y: 0};
    this.touchscreen = {
      touchStart: async (x, y) => {
        await pointer('finger', 'touch', [{type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y)},
                                          {type: 'pointerDown', button: 0}]);
        this.finger = {x, y};
      },
      touchMove: async (x, y) => {
        await pointer('finger', 'touch', moves(this.finger, x, y, 1));
        this.finger = {x, y};
      },
      touchEnd: () => pointer('finger', 'touch', [{type: 'pointerUp', button: 0}]),
      tap: async (x, y) => {
        await this.touchscreen.touchStart(x, y);
        await this.touchscreen.touchEnd();
      },
    };
  }

  async actions(list) {
    const {Command} = require('selenium-webdriver/lib/command');
    await this.driver.execute(new Command('actions').setParameter('actions', list));
    await this.drain();
  }

  on(event, listener) {
    this.listeners[event].push(listener);
    return this;
  }

  // Hands the console lines kept since the last call to the listeners.
  async drain() {
    let lines = [];
    try {
      lines = await this.driver.executeScript(
          'const k = window.__kestovaConsole || []; return k.splice(0, k.length);');
    } catch (e) {
      return;
    }
    for (const line of lines) {
      for (const l of this.listeners.console) l({type: () => line.type, text: () => line.text});
    }
  }

  async goto(url) {
    await this.driver.get(url);
    await this.drain();
  }

  // WebDriver sets the window's size, not the page's pixel ratio or a phone's.
  async setViewport({width, height, deviceScaleFactor = 1, isMobile = false}) {
    if (deviceScaleFactor !== 1 || isMobile) throw new Error('WebKitWebDriver cannot emulate a device pixel ratio or a phone');
    await this.driver.manage().window().setRect({width, height});
    const [iw, ih] = await this.driver.executeScript('return [innerWidth, innerHeight];');
    if (iw !== width || ih !== height) {
      const rect = await this.driver.manage().window().getRect();
      await this.driver.manage().window().setRect({width: rect.width + width - iw, height: rect.height + height - ih});
    }
  }

  async evaluate(fn, ...args) {
    const result = await this.driver.executeScript(
        `return Promise.resolve((${fn.toString()}).apply(null, arguments));`, ...args);
    await this.drain();
    return result;
  }

  async waitForFunction(fn, {timeout = 30000, polling = 20} = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args)) return;
      if (Date.now() > until) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
      await new Promise((r) => setTimeout(r, polling));
    }
  }

  async waitForSelector(selector, {timeout = 30000} = {}) {
    await this.waitForFunction((s) => document.querySelector(s) !== null, {timeout}, selector);
    return this.$(selector);
  }

  async $(selector) {
    const found = await this.driver.findElements({css: selector});
    return found.length > 0 ? new WebKitElement(this, found[0]) : null;
  }

  async $$(selector) {
    return (await this.driver.findElements({css: selector})).map((e) => new WebKitElement(this, e));
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(new Function('s', 'f', '...a', `const e = document.querySelector(s);
      if (!e) throw new Error('no element matches ' + s);
      return (0, eval)('(' + f + ')')(e, ...a);`), selector, fn.toString(), ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(new Function('s', 'f', '...a', `return (0, eval)('(' + f + ')')(
      [...document.querySelectorAll(s)], ...a);`), selector, fn.toString(), ...args);
  }

  async click(selector) {
    const e = await this.$(selector);
    if (!e) throw new Error(`no element matches ${selector}`);
    await e.click();
    await this.drain();
  }

  async screenshot({path: file} = {}) {
    const png = await this.current();
    if (file) fs.writeFileSync(file, png);
    return png;
  }

  // WebKitGTK's screenshot can be of a frame drawn before the page's latest changes:
  // on a busy machine, a focus ring moved a moment ago still on the control it
  // left. So a mark of ours goes into a corner and out again, and
  // the first screenshot without it, after one with it, is returned: screenshots
  // come in the order frames are presented, so it is of a frame drawn after every
  // change made before the call. Fails, saying so, when no such frame comes.
  async current(timeoutMs = 10000) {
    const until = Date.now() + timeoutMs;
    const late = () => {
      if (Date.now() > until) throw new Error(`WebKitGTK presented no frame of the page as it is within ${timeoutMs} ms`);
    };
    const shoot = async () => Buffer.from(await this.driver.takeScreenshot(), 'base64');
    const at = await this.driver.executeScript(`const m = document.createElement('div');
      m.id = ${JSON.stringify(MARK_ID)};
      m.style.cssText = 'position: fixed; right: 0; bottom: 0; width: 4px; height: 4px; margin: 0; padding: 0; ' +
          'border: 0; background: rgb(${MARK.join(', ')}); z-index: 2147483647; pointer-events: none';
      document.documentElement.append(m);
      const r = m.getBoundingClientRect();
      return [Math.floor((r.x + 2) * devicePixelRatio), Math.floor((r.y + 2) * devicePixelRatio)];`);
    const marked = (shot) => decodePng(shot).at(at[0], at[1]).every((v, c) => Math.abs(v - MARK[c]) <= 8);
    try {
      while (!marked(await shoot())) late();
    } finally {
      await this.driver.executeScript(`document.getElementById(${JSON.stringify(MARK_ID)})?.remove();`);
    }
    for (;;) {
      const shot = await shoot();
      if (!marked(shot)) return shot;
      late();
    }
  }

  async close() {
    await this.drain();
    await this.driver.get('about:blank');
  }
}

module.exports = {ENGINES, engineOf, launch, CONSOLE_RECORDER};
