// The page side of the browser build: the window, its controls, the message box and
// the queue of user events that the program's event pump reads. The C++ side
// (platform/web/) calls these methods through Module.kp; nothing here draws GL.
//
// Sizes that come from C++ are device pixels; the page lays them out in CSS pixels,
// one device pixel being 1 / devicePixelRatio of a CSS pixel.
'use strict';

// Event kinds, as platform/web/web_internal.h numbers them.
const KP_KEY = 1, KP_CLOSE = 2, KP_RESIZE = 3, KP_TIMER = 4, KP_SCROLL = 5;
// Scroll-bar actions, in the order the C++ side numbers them.
const KP_LINE_LEFT = 0, KP_LINE_RIGHT = 1, KP_PAGE_LEFT = 2, KP_PAGE_RIGHT = 3, KP_LEFT = 4, KP_RIGHT = 5,
      KP_TRACK = 6, KP_POSITION = 7;
const KP_REPEAT_DELAY_MS = 400, KP_REPEAT_MS = 60;  // a held arrow or trough repeats
// The window's face (the site's subset of IPA P Gothic), then the browser's own.
const KP_FACE_FAMILY = 'Kestova Gothic';
const KP_FONT = `"${KP_FACE_FAMILY}", sans-serif`;
// The keys the program takes, which would otherwise scroll the page.
const KP_PAGE_KEYS = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End']);
// The failure box's text, in English, for the line the page shows under the box.
const KP_ENGLISH = {
  'OpenGLの初期化に失敗しました。': 'OpenGL could not be initialised: this browser does not give the page WebGL, ' +
      'or has it turned off. OK ends the program.',
};

class KestovaPage {
  // host: the element the window goes in; program: the program's name, for the title.
  constructor(host, program = '') {
    this.host = host;
    this.program = program;
    this.scale = 1;  // the window's CSS scale, where the page is narrower than the window
    this.dpr = window.devicePixelRatio || 1;
    this.queue = [];
    this.waiter = null;  // resolves a waitEvent when an event arrives
    this.controls = [];
    this.focusables = [];
    this.timers = new Map();
    this.nextTimer = 1;
    // Of every presented frame, for the tests and the bench: when it was presented
    // (performance.now()), the clock reading the frame loop started it at, and when
    // that reading was taken (performance.now(), finer than the clock's milliseconds).
    this.frameTimes = [];
    this.frameClocks = [];
    this.frameStarts = [];
    this.win = null;
  }

  css(devicePixels) { return devicePixels / this.dpr + 'px'; }

  post(kind, a = 0, b = 0, c = 0) {
    this.queue.push([kind, a, b, c]);
    if (this.waiter) {
      const wake = this.waiter;
      this.waiter = null;
      wake();
    }
  }

  // --- the window ------------------------------------------------------------------

  createWindow(caption, width, height, sizable) {
    const win = document.createElement('div');
    win.className = 'kv-window';
    win.setAttribute('role', 'application');
    win.setAttribute('aria-label', caption);
    const bar = document.createElement('div');
    bar.className = 'kv-caption';
    const title = document.createElement('span');
    title.className = 'kv-title';
    title.textContent = caption;
    const close = document.createElement('button');
    close.className = 'kv-close';
    close.type = 'button';
    close.title = 'Close';
    close.setAttribute('aria-label', 'Close');
    close.tabIndex = -1;  // as on the desktop, the caption's button is no stop for Tab; Esc ends the program
    close.textContent = '\u00d7';
    close.addEventListener('click', () => this.post(KP_CLOSE));
    bar.append(title, close);
    const client = document.createElement('div');
    client.className = 'kv-client' + (sizable ? ' kv-sizable' : '');
    client.style.width = this.css(width);
    client.style.height = this.css(height);
    win.append(bar, client);
    win.style.visibility = 'hidden';  // until Show, as a window is before it is mapped
    this.host.append(win);
    document.title = this.program ? `${this.program} \u2014 ${caption}` : caption;
    this.win = win;
    this.client = client;
    this.closeButton = close;

    // Key preview: the window sees every key before the control with the focus.
    win.addEventListener('keydown', (e) => this.onKey(e), true);
    if (sizable && window.ResizeObserver) {
      let first = true;
      this.resizeObserver = new ResizeObserver(() => {
        if (first) {
          first = false;  // the observer's own first report is not a change
          return;
        }
        this.post(KP_RESIZE);
      });
      this.resizeObserver.observe(client);
    }
    this.onVisibility = () => this.post(KP_RESIZE);
    document.addEventListener('visibilitychange', this.onVisibility);
    if (window.ResizeObserver) {
      // The page's width and the window's own size decide the scale it is shown at.
      this.fitObserver = new ResizeObserver(() => this.fit());
      this.fitObserver.observe(win);
      if (this.host.parentElement) this.fitObserver.observe(this.host.parentElement);
    }
  }

  // Shows the window whole where the page is narrower than it: scaled by CSS, its
  // shape and its own pixels as they are, with the host taking the scaled size.
  fit() {
    if (!this.win) return;
    const room = this.host.parentElement ? this.host.parentElement.clientWidth : window.innerWidth;
    const w = this.win.offsetWidth, h = this.win.offsetHeight;
    const scale = w > 0 && room > 0 && room < w ? room / w : 1;
    if (scale === this.scale && this.host.style.width) return;
    this.scale = scale;
    this.win.style.transform = scale < 1 ? `scale(${scale})` : '';
    this.win.style.setProperty('--kv-scale', String(scale));
    this.host.style.width = scale < 1 ? w * scale + 'px' : '';
    this.host.style.height = scale < 1 ? h * scale + 'px' : '';
  }

  onKey(e) {
    this.post(KP_KEY, e.keyCode & 0xffff, (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0));
    if (KP_PAGE_KEYS.has(e.key)) e.preventDefault();
    if (e.key === 'Tab') {
      // Inside the window Tab goes as on the desktop, Picture1 first and then the bars
      // in index order; past either end it leaves the window for the page, so the
      // keyboard is never held here.
      const list = this.focusables;
      const at = list.indexOf(document.activeElement);
      const next = at + (e.shiftKey ? -1 : 1);
      if (at < 0 || next < 0 || next >= list.length) return;
      e.preventDefault();
      list[next].focus();
    }
  }

  show() {
    this.win.style.visibility = '';
    if (this.focusables.length > 0) this.focusables[0].focus({preventScroll: true});
  }

  unload() {
    if (!this.win) return;
    if (this.resizeObserver) this.resizeObserver.disconnect();
    if (this.fitObserver) this.fitObserver.disconnect();
    this.host.style.width = this.host.style.height = '';
    document.removeEventListener('visibilitychange', this.onVisibility);
    for (const id of this.timers.values()) clearInterval(id);
    this.timers.clear();
    this.win.remove();
    this.win = null;
  }

  // The laid-out size, which the window's scale does not change.
  clientSize() {
    const style = getComputedStyle(this.client);
    return [Math.round(parseFloat(style.width) * this.dpr), Math.round(parseFloat(style.height) * this.dpr)];
  }

  hidden() { return document.hidden ? 1 : 0; }

  place(el, x, y, w, h) {
    el.style.left = this.css(x);
    el.style.top = this.css(y);
    el.style.width = this.css(w);
    el.style.height = this.css(h);
  }

  // --- the drawing surface: a sunken edge and a canvas inside it ------------------------

  addSurface(x, y, w, h, edge) {
    const outer = document.createElement('div');
    outer.className = 'kv-surface';
    outer.tabIndex = 0;
    const inner = document.createElement('div');
    inner.className = 'kv-surface-inner';
    const canvas = document.createElement('canvas');
    const id = this.controls.length;
    canvas.id = 'kestova-canvas-' + id;
    // The edge is two lines, each whole device pixels: the outer light one and the
    // inner dark one, which takes the odd pixel of an odd edge (3 at 125 %).
    outer.style.borderWidth = this.css(Math.floor(edge / 2));
    inner.style.borderWidth = this.css(edge - Math.floor(edge / 2));
    inner.append(canvas);
    outer.append(inner);
    this.client.append(outer);
    this.focusables.push(outer);
    const surface = {outer, canvas, edge};
    this.controls.push(surface);
    this.setSurface(id, x, y, w, h);
    return id;
  }

  setSurface(id, x, y, w, h) {
    const s = this.controls[id];
    this.place(s.outer, x, y, w, h);
    const iw = Math.max(0, w - 2 * s.edge), ih = Math.max(0, h - 2 * s.edge);
    if (s.canvas.width !== iw) s.canvas.width = iw;
    if (s.canvas.height !== ih) s.canvas.height = ih;
    s.canvas.style.width = this.css(iw);
    s.canvas.style.height = this.css(ih);
  }

  presented(clock, readAt) {
    this.frameTimes.push(performance.now());
    if (this.frameTimes.length === 1 && this.onFirstFrame) this.onFirstFrame();
    this.frameClocks.push(clock);
    this.frameStarts.push(readAt);
    if (this.frameTimes.length > 4096) {
      this.frameTimes.splice(0, 2048);
      this.frameClocks.splice(0, 2048);
      this.frameStarts.splice(0, 2048);
    }
  }

  // --- the horizontal scroll bar ------------------------------------------------------

  addScrollBar(x, y, w, h) {
    const el = document.createElement('div');
    el.className = 'kv-scroll';
    el.tabIndex = 0;
    el.setAttribute('role', 'scrollbar');
    el.setAttribute('aria-orientation', 'horizontal');
    const left = document.createElement('div');
    left.className = 'kv-arrow kv-arrow-left';
    const trough = document.createElement('div');
    trough.className = 'kv-trough';
    const thumb = document.createElement('div');
    thumb.className = 'kv-thumb';
    const right = document.createElement('div');
    right.className = 'kv-arrow kv-arrow-right';
    trough.append(thumb);
    el.append(left, trough, right);
    this.client.append(el);
    this.place(el, x, y, w, h);
    // Arrows are square, as wide as the bar is high; so is the thumb.
    left.style.width = right.style.width = this.css(h);
    thumb.style.width = this.css(h);
    const id = this.controls.length;
    const bar = {el, left, right, trough, thumb, w, h, min: 0, max: 0, value: 0, drag: null};
    this.controls.push(bar);
    this.focusables.push(el);

    const act = (action, pos = 0) => this.post(KP_SCROLL, id, action, pos);
    const hold = (target, action) => {
      target.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        e.preventDefault();
        el.focus({preventScroll: true});
        const which = typeof action === 'function' ? action(e) : action;
        if (which === null) return;
        act(which);
        let timer = setTimeout(function again() {
          act(which);
          timer = setTimeout(again, KP_REPEAT_MS);
        }, KP_REPEAT_DELAY_MS);
        const stop = () => {
          clearTimeout(timer);
          window.removeEventListener('pointerup', stop);
          window.removeEventListener('pointercancel', stop);
        };
        window.addEventListener('pointerup', stop);
        window.addEventListener('pointercancel', stop);
      });
    };
    hold(left, KP_LINE_LEFT);
    hold(right, KP_LINE_RIGHT);
    hold(trough, (e) => {
      if (e.target === thumb) return null;
      const t = thumb.getBoundingClientRect();
      return e.clientX < t.left ? KP_PAGE_LEFT : KP_PAGE_RIGHT;
    });
    thumb.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      e.stopPropagation();
      el.focus({preventScroll: true});
      thumb.setPointerCapture(e.pointerId);
      bar.drag = {start: e.clientX, from: this.thumbLeft(bar), last: bar.value};
    });
    thumb.addEventListener('pointermove', (e) => {
      if (!bar.drag) return;
      // Screen pixels to device pixels, through the window's scale.
      const v = this.valueAt(bar, bar.drag.from + (e.clientX - bar.drag.start) * this.dpr / this.scale);
      if (v !== bar.drag.last) {
        bar.drag.last = v;
        act(KP_TRACK, v);
      }
    });
    const endDrag = () => {
      if (!bar.drag) return;
      bar.drag = null;
      act(KP_POSITION);
    };
    thumb.addEventListener('pointerup', endDrag);
    thumb.addEventListener('pointercancel', endDrag);
    // A finger held on a bar is a held press, not the browser's menu or a selection.
    el.addEventListener('contextmenu', (e) => e.preventDefault());
    el.addEventListener('keydown', (e) => {
      const keys = {ArrowLeft: KP_LINE_LEFT, ArrowUp: KP_LINE_LEFT, ArrowRight: KP_LINE_RIGHT,
                    ArrowDown: KP_LINE_RIGHT, PageUp: KP_PAGE_LEFT, PageDown: KP_PAGE_RIGHT, Home: KP_LEFT,
                    End: KP_RIGHT};
      if (!(e.key in keys)) return;
      e.preventDefault();
      act(keys[e.key]);
    });
    return id;
  }

  // The thumb's travel, in device pixels from the trough's left end.
  travel(bar) { return Math.max(0, bar.w - 3 * bar.h); }
  thumbLeft(bar) {
    const span = bar.max - bar.min;
    return span > 0 ? Math.round((bar.value - bar.min) / span * this.travel(bar)) : 0;
  }
  valueAt(bar, left) {
    const t = this.travel(bar), span = bar.max - bar.min;
    if (t === 0 || span <= 0) return bar.min;
    const v = bar.min + Math.round(Math.min(Math.max(left, 0), t) / t * span);
    return v;
  }

  setScrollBar(id, min, max, value) {
    const bar = this.controls[id];
    bar.min = min;
    bar.max = max;
    bar.value = value;
    bar.el.setAttribute('aria-valuemin', min);
    bar.el.setAttribute('aria-valuemax', max);
    bar.el.setAttribute('aria-valuenow', value);
    bar.thumb.style.left = this.css(this.thumbLeft(bar));
  }

  // --- the label --------------------------------------------------------------------

  addLabel(x, y, w, h, fontPixels, text) {
    const el = document.createElement('div');
    el.className = 'kv-label';
    el.style.fontSize = this.css(fontPixels);
    el.textContent = text;
    this.client.append(el);
    this.place(el, x, y, w, h);
    this.controls.push({el});
    return this.controls.length - 1;
  }

  setLabel(id, text) { this.controls[id].el.textContent = text; }

  // --- the picture holder: a sunken edge round a 2D canvas ------------------------------

  addPicture(x, y, w, h, edge) {
    const el = document.createElement('div');
    el.className = 'kv-picture';
    el.style.borderWidth = this.css(Math.floor(edge / 2));
    const inner = document.createElement('div');
    inner.className = 'kv-surface-inner';
    inner.style.borderWidth = this.css(edge - Math.floor(edge / 2));
    const canvas = document.createElement('canvas');
    inner.append(canvas);
    el.append(inner);
    this.client.append(el);
    this.place(el, x, y, w, h);
    // No alpha and no colour management: what is put in is what is read back.
    const g = canvas.getContext('2d', {alpha: false, willReadFrequently: true, colorSpace: 'srgb'});
    const picture = {el, canvas, g, x, y, edge};
    this.controls.push(picture);
    this.fitPicture(this.controls.length - 1, Math.max(0, w - 2 * edge), Math.max(0, h - 2 * edge));
    return this.controls.length - 1;
  }

  fitPicture(id, w, h) {
    const p = this.controls[id];
    p.canvas.width = w;
    p.canvas.height = h;
    p.canvas.style.width = this.css(w);
    p.canvas.style.height = this.css(h);
    this.place(p.el, p.x, p.y, w + 2 * p.edge, h + 2 * p.edge);
    p.g.fillStyle = '#f0f0f0';
    p.g.fillRect(0, 0, w, h);
  }

  // rgba: w * h * 4 bytes, rows top-down, every alpha 255, put with its top-left at (x, y).
  putPicture(id, rgba, w, h, x = 0, y = 0) {
    const p = this.controls[id];
    p.g.putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), x, y);
  }

  // Prints one line with its top-left corner at (x, y); returns the line's height.
  // Only where the face did not load (faceBytes): otherwise the program prints
  // through FreeType.
  printPicture(id, text, x, y, fontPixels, bold, color) {
    const p = this.controls[id];
    const g = p.g;
    g.font = (bold ? 'bold ' : '') + fontPixels + 'px ' + KP_FONT;
    g.textBaseline = 'alphabetic';
    const m = g.measureText(text);
    const ascent = m.fontBoundingBoxAscent ?? Math.round(fontPixels * 0.88);
    const descent = m.fontBoundingBoxDescent ?? Math.round(fontPixels * 0.12);
    const line = Math.round(ascent + descent);
    g.fillStyle = 'rgb(' + (color & 255) + ',' + ((color >> 8) & 255) + ',' + ((color >> 16) & 255) + ')';
    g.fillText(text, x, y + line - Math.round(descent));
    return line;
  }

  // Reads w * h pixels as RGBA bytes, rows top-down; null outside the picture.
  readPicture(id, x, y, w, h) {
    const p = this.controls[id];
    if (x < 0 || y < 0 || x + w > p.canvas.width || y + h > p.canvas.height) return null;
    return p.g.getImageData(x, y, w, h, {colorSpace: 'srgb'}).data;
  }

  // --- the event queue, timers and waiting ----------------------------------------------

  nextEvent() { return this.queue.length > 0 ? this.queue.shift() : null; }

  startTimer(ms) {
    const id = this.nextTimer++;
    this.timers.set(id, setInterval(() => this.post(KP_TIMER, id), Math.max(1, ms)));
    return id;
  }

  stopTimer(id) {
    clearInterval(this.timers.get(id));
    this.timers.delete(id);
  }

  // Resolves once an event is queued, or after ms.
  waitEvent(ms) {
    if (this.queue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        this.waiter = null;
        resolve();
      }, ms);
      this.waiter = () => {
        clearTimeout(timer);
        resolve();
      };
    });
  }

  // Gives the browser its turn: input, layout, and presenting the last frame. After
  // ms when ms > 0; else at once, as the next task (a message, which no timer
  // clamping delays).
  yieldTurn(ms) {
    if (ms > 0) return new Promise((resolve) => setTimeout(resolve, ms));
    if (!this.channel) {
      this.channel = new MessageChannel();
      this.resumes = [];
      this.channel.port1.onmessage = () => this.resumes.shift()();
    }
    return new Promise((resolve) => {
      this.resumes.push(resolve);
      this.channel.port2.postMessage(0);
    });
  }

  // A modal box in the page: the text, one OK button, the title. Resolves on OK.
  messageBox(text, title) {
    if (this.onMessageBox) this.onMessageBox();
    return new Promise((resolve) => {
      const shade = document.createElement('div');
      shade.className = 'kv-modal';
      const box = document.createElement('div');
      box.className = 'kv-box';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      const head = document.createElement('div');
      head.className = 'kv-caption';
      const name = document.createElement('span');
      name.className = 'kv-title';
      name.textContent = title;
      head.append(name);
      const body = document.createElement('p');
      body.className = 'kv-box-text';
      body.textContent = text;
      const ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'kv-ok';
      ok.textContent = 'OK';
      ok.addEventListener('click', () => {
        shade.remove();
        resolve();
      });
      box.setAttribute('aria-label', title);
      box.append(head, body, ok);
      shade.append(box);
      // In the page only: the box says it in Japanese, as on the desktop; a line of
      // its own under it says it in English.
      if (KP_ENGLISH[text]) {
        const english = document.createElement('p');
        english.className = 'kv-box-en';
        english.lang = 'en';
        english.textContent = KP_ENGLISH[text];
        shade.append(english);
      }
      document.body.append(shade);
      ok.focus();
    });
  }
}

if (typeof module !== 'undefined') module.exports = {KestovaPage};
