// The stepper in the page: a pause button beside the running program, and once a
// frame is held, that frame's calls (the one drawn up to marked, each with the file
// and line that made it), the state that call met, and controls that step through
// them by button, by touch (tap a call) and by keys while the stepper has the focus.
// The program holds the frame and draws each step itself (inspect/, through the
// exports of inspect/web/web_side.cpp); this only shows it and asks.
'use strict';

class KestovaStepper {
  // host: the element the program's window is in; the stepper goes after it.
  constructor(host) {
    this.module = null;
    this.program = '';
    this.frame = 0;
    this.position = 0;
    this.count = 0;
    this.lines = [];  // the held frame's trace lines, fetched as they are shown
    this.rowHeight = 18;
    this.build(host);
  }

  build(host) {
    const root = document.createElement('section');
    root.className = 'kv-stepper';
    root.setAttribute('aria-label', 'The frame, call by call');
    const bar = document.createElement('div');
    bar.className = 'kv-step-bar';
    const button = (text, title, action) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      b.title = title;
      b.setAttribute('aria-label', title);
      b.addEventListener('click', action);
      bar.append(b);
      return b;
    };
    this.pauseButton = button('Pause', 'Pause the program and step through its frame', () => this.togglePause());
    this.pauseButton.classList.add('kv-pause');
    this.stepButtons = [
      button('|\u25c0', 'The first call (Home)', () => this.step(1)),
      button('\u21de', 'The glEnd before (Up)', () => this.step(this.endBefore())),
      button('\u25c0', 'The call before (Left)', () => this.step(this.position - 1)),
      button('\u25b6', 'The next call (Right)', () => this.step(this.position + 1)),
      button('\u21df', 'The next glEnd (Down)', () => this.step(this.endAfter())),
      button('\u25b6|', 'The frame\u2019s last call (End)', () => this.step(this.count)),
    ];
    this.where = document.createElement('span');
    this.where.className = 'kv-step-where';
    this.where.setAttribute('role', 'status');
    // Paused in a page run without line information: the same frame, with it.
    this.withLinesLink = document.createElement('a');
    this.withLinesLink.className = 'kv-step-lines';
    this.withLinesLink.textContent = 'with each call\u2019s source line';
    this.withLinesLink.hidden = true;
    // Where the browser cannot say where each call was made, the page says so.
    this.noLines = document.createElement('span');
    this.noLines.className = 'kv-step-lines';
    this.noLines.textContent = 'this browser does not say which source line made each call';
    this.noLines.hidden = true;
    bar.append(this.where, this.withLinesLink, this.noLines);
    const list = document.createElement('div');
    list.className = 'kv-calls';
    list.setAttribute('role', 'listbox');
    list.setAttribute('aria-label', 'The frame\u2019s calls');
    const spacer = document.createElement('div');
    spacer.className = 'kv-calls-spacer';
    list.append(spacer);
    list.addEventListener('scroll', () => this.render());
    list.addEventListener('click', (e) => {
      const row = e.target.closest('.kv-call');
      if (row) this.step(Number(row.dataset.call));
    });
    const state = document.createElement('pre');
    state.className = 'kv-state';
    state.setAttribute('aria-label', 'The state the call met');
    root.append(bar, list, state);
    root.tabIndex = 0;
    root.addEventListener('keydown', (e) => this.onKey(e));
    host.after(root);
    Object.assign(this, {root, list, spacer, state});
    this.setHeld(false);
  }

  // The program, once its module is made: the exports the stepper asks through.
  // built: the program's name as built (NAME, or NAME-exerciseN for a guide's
  // exercise); withLines: it is the twin with line information; query: what the
  // page's address asks for besides the frame and the call ('?' or '?exercise=N&').
  attach(module, built, withLines, query = '?') {
    this.module = module;
    this.program = built;
    this.withLines = withLines;
    this.query = query;
  }

  // Fetches the line tables of the program's twin built with them (NAME-lines) and
  // hands them to it, with its module, so that each call is named by its file and
  // line. Only the twin has them; the page runs it for the stepper or the check.
  async loadLines() {
    if (this.linesLoaded || !this.module) return;
    this.linesLoaded = true;
    try {
      const fetchBytes = async (url) => {
        const response = await fetch(url);
        if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
        return new Uint8Array(await response.arrayBuffer());
      };
      const [module, lines] = await Promise.all(
          [fetchBytes(this.program + '-lines.wasm'), fetchBytes(this.program + '-lines.lines')]);
      for (const [which, bytes] of [[0, module], [1, lines]]) {
        const at = this.module._kestova_line_buffer(which, bytes.length);
        this.module.HEAPU8.set(bytes, at);
      }
      this.hasLines = this.module._kestova_read_lines() === 1;
    } catch (error) {
      console.warn('kestova: no source lines for the calls (' + error.message + ')');
    }
    this.lines = [];
    this.render();
  }

  async togglePause() {
    if (!this.module) return;
    if (this.held) {
      this.module._kestova_resume();
      this.setHeld(false);
      return;
    }
    if (this.withLines) await this.loadLines();
    this.module._kestova_pause();
    this.pauseButton.disabled = true;  // until the next frame is held
  }

  setHeld(held) {
    this.held = held;
    this.root.classList.toggle('kv-held', held);
    this.pauseButton.textContent = held ? 'Play' : 'Pause';
    this.pauseButton.title = held ? 'Let the program draw again' : 'Pause the program and step through its frame';
    this.pauseButton.setAttribute('aria-label', this.pauseButton.title);
    this.pauseButton.disabled = false;
    for (const b of this.stepButtons) b.disabled = !held;
    if (!held) {
      this.where.textContent = '';
      this.withLinesLink.hidden = true;
      this.noLines.hidden = true;
    }
  }

  // Called by the program each time it has drawn a step of the held frame.
  shown(frame, position, count) {
    if (frame !== this.frame || count !== this.count) {
      this.frame = frame;
      this.count = count;
      this.lines = [];
      this.spacer.style.height = count * this.rowHeight + 'px';
    }
    if (!this.held) this.setHeld(true);
    this.position = position;
    this.where.textContent = 'frame ' + frame + ', call ' + position + ' of ' + count;
    const placeless = !!globalThis.kestovaNoWasmOffsets;
    this.withLinesLink.hidden = !!this.withLines || placeless;
    this.noLines.hidden = !placeless;
    this.withLinesLink.href = location.pathname + this.query + 'frame=' + frame + '&call=' + position;
    this.state.textContent = this.module.UTF8ToString(this.module._kestova_state());
    this.scrollToCurrent();
    this.render();
  }

  // Call `call`'s trace line; without line information, the call alone.
  line(call) {
    if (this.lines[call] === undefined) {
      const text = this.module.UTF8ToString(this.module._kestova_trace_line(call - 1));
      this.lines[call] = text.replace(/^\(no line information\): /, '');
    }
    return this.lines[call];
  }

  step(to) {
    if (!this.held || !this.module) return;
    this.module._kestova_step(Math.min(Math.max(1, to), this.count));
  }

  // A call's line starts with its source line where the page has them, and with the
  // call itself where it has not (a page paused as it came, without its twin; WebKit).
  isEnd(call) {
    const text = this.line(call);
    return /(^|: )glEnd\(\)/.test(text) || /(^|: )SwapBuffers\(/.test(text);
  }
  endAfter() {
    let to = this.position + 1;
    while (to < this.count && !this.isEnd(to)) ++to;
    return to;
  }
  endBefore() {
    let to = this.position - 1;
    while (to > 1 && !this.isEnd(to)) --to;
    return to;
  }

  onKey(e) {
    if (!this.held) return;
    const keys = {
      ArrowRight: () => this.position + 1, ArrowLeft: () => this.position - 1,
      ArrowDown: () => this.endAfter(), ArrowUp: () => this.endBefore(),
      Home: () => 1, End: () => this.count,
      PageDown: () => this.position + 100, PageUp: () => this.position - 100,
    };
    if (!(e.key in keys)) return;
    e.preventDefault();
    this.step(keys[e.key]());
  }

  scrollToCurrent() {
    const top = (this.position - 1) * this.rowHeight;
    const list = this.list;
    if (top < list.scrollTop || top + this.rowHeight > list.scrollTop + list.clientHeight) {
      list.scrollTop = Math.max(0, top - list.clientHeight / 2);
    }
  }

  // Only the rows in view are made: a frame may hold tens of thousands of calls. A
  // row still in view is kept, not made again, so that a tap that lands on it while
  // the list scrolls (the scroll event comes a frame later) still reaches it.
  render() {
    if (!this.held || !this.module) return;
    const first = Math.max(1, Math.floor(this.list.scrollTop / this.rowHeight) + 1);
    const last = Math.min(this.count, first + Math.ceil(this.list.clientHeight / this.rowHeight) + 1);
    const kept = new Map();
    for (const row of [...this.list.querySelectorAll('.kv-call')]) {
      const call = Number(row.dataset.call);
      if (row.kvLines !== this.lines || call < first || call > last) row.remove();
      else kept.set(call, row);
    }
    // From the last up, each new row before the one after it: the list in call order.
    let after = null;
    for (let call = last; call >= first; --call) {
      let row = kept.get(call);
      if (!row) {
        row = document.createElement('div');
        row.kvLines = this.lines;  // the frame whose calls it names
        row.dataset.call = call;
        row.setAttribute('role', 'option');
        row.style.top = (call - 1) * this.rowHeight + 'px';
        row.textContent = String(call).padStart(String(this.count).length) + '  ' + this.line(call);
        this.list.insertBefore(row, after);
      }
      row.className = 'kv-call' + (call === this.position ? ' kv-current' : '');
      row.setAttribute('aria-selected', call === this.position ? 'true' : 'false');
      after = row;
    }
  }
}

if (typeof module !== 'undefined') module.exports = {KestovaStepper};
