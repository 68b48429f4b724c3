// Starts the page's program and says what became of it: its exit status, and a
// button that starts it again. Until its first frame the page shows that it loads.
// A guide's link to a source file opens that file's source.
'use strict';
(function () {
  const me = document.currentScript;
  const program = me.dataset.program;
  const faceUrl = me.dataset.face;
  // What the first start fetches, in bytes as the build made them, for the progress.
  const expected = Number(me.dataset.wasmBytes || 0) + Number(me.dataset.faceBytes || 0);
  const host = document.getElementById('kv-host');
  const status = document.getElementById('kv-status');
  const restart = document.getElementById('kv-restart');
  const said = document.getElementById('kv-said');
  const faceNote = document.getElementById('kv-face-note');
  const SHOW_PROGRESS_AFTER_MS = 500;

  let received = 0;
  let onProgress = () => {};
  // A response whose body counts its bytes as they arrive (after any decompression,
  // as the build's sizes are).
  async function countedFetch(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    if (!response.body || !window.TransformStream) return response;
    const counter = new TransformStream({
      transform(chunk, out) {
        received += chunk.byteLength;
        onProgress();
        out.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(counter), {headers: response.headers});
  }

  // Both are on their way from the page's preload links already, and both are
  // fetched once for the page: a restart uses them again.
  const face = loadFace();
  let compiled = null;
  const wasm = () => compiled || (compiled = compileWasm());

  // The window's face: its bytes for kestova4's FreeType, and the face of the
  // window's text. Resolves, never rejects: without it the program still runs, in
  // the browser's own fonts, and the page says why in one line.
  async function loadFace() {
    try {
      const bytes = new Uint8Array(await (await countedFetch(faceUrl)).arrayBuffer());
      const font = new FontFace(KP_FACE_FAMILY, bytes.slice().buffer);
      await font.load();
      document.fonts.add(font);
      return bytes;
    } catch (error) {
      const line = `The window's face (${faceUrl}) did not load (${error.message || error}), ` +
          'so its text is in the browser\'s own fonts.';
      console.warn(`${program}: ${line}`);
      faceNote.textContent = line;
      faceNote.hidden = false;
      return null;
    }
  }

  async function compileWasm() {
    const response = await countedFetch(`${program}.wasm`);
    if (WebAssembly.compileStreaming) {
      // Compiled as it arrives; the type is the module's whatever the host said.
      const typed = new Response(response.body, {headers: {'Content-Type': 'application/wasm'}});
      return WebAssembly.compileStreaming(typed);
    }
    return WebAssembly.compile(await response.arrayBuffer());
  }

  // Until the first frame: a line that the program loads, and after a moment the
  // share of its bytes that has come.
  function showLoading() {
    const box = document.createElement('div');
    box.className = 'kv-loading';
    box.setAttribute('role', 'status');
    const text = document.createElement('span');
    text.textContent = `Loading ${program}\u2026`;
    const bar = document.createElement('progress');
    bar.max = 100;
    bar.hidden = true;
    bar.setAttribute('aria-label', `${program}'s files`);
    box.append(text, ' ', bar);
    host.append(box);
    const began = performance.now();
    onProgress = () => {
      if (performance.now() - began < SHOW_PROGRESS_AFTER_MS || expected <= 0) return;
      const share = Math.min(100, Math.round(received / expected * 100));
      bar.hidden = false;
      bar.value = share;
      text.textContent = share < 100 ? `Loading ${program}\u2026 ${share} %` : `Starting ${program}\u2026`;
    };
    const late = setTimeout(onProgress, SHOW_PROGRESS_AFTER_MS);
    return () => {
      clearTimeout(late);
      onProgress = () => {};
      box.remove();
      showGuide();
    };
  }

  // The guide, which the page leaves unlaid while the program starts (the page's head
  // script and kestova.css), so that the first frame does not wait behind it.
  function showGuide() {
    document.documentElement.classList.remove('kv-starting');
  }

  // The guide's pictures wait for the program's first frame, or for its end.
  function showPictures() {
    for (const img of document.querySelectorAll('img[data-src]')) {
      img.loading = 'lazy';
      img.src = img.dataset.src;
      img.removeAttribute('data-src');
    }
  }

  function ended(text) {
    said.textContent = text;
    status.hidden = false;
    showGuide();
    showPictures();
    restart.focus();
  }

  async function start() {
    status.hidden = true;
    host.replaceChildren();
    if (location.protocol === 'file:') {
      ended(program + ' cannot start from a file: the browser loads its WebAssembly only from a web server (scripts/run-web).');
      return;
    }
    const loaded = showLoading();
    const kp = new KestovaPage(host, program);
    window.kestovaPage = kp;  // the page tests read the frames' times here
    window.kestovaStatus = null;
    // The stepper beside the window: a pause button now, the frame once one is held.
    if (typeof KestovaStepper !== 'undefined') {
      if (window.kestovaStepper) window.kestovaStepper.root.remove();
      kp.stepper = window.kestovaStepper = new KestovaStepper(host);
    }
    kp.onFirstFrame = () => {
      loaded();
      showPictures();
    };
    kp.onMessageBox = loaded;  // a box before any frame: the program has loaded
    try {
      const bytes = await face;
      if (bytes) kp.faceBytes = bytes;
      const statusCode = await KestovaPlatformStart(kp, program, wasm);
      loaded();
      window.kestovaStatus = statusCode;
      ended(program + ' has ended with status ' + statusCode + '.');
    } catch (error) {
      loaded();
      window.kestovaStatus = -1;
      ended(program + ' stopped with an error: ' + (error.message || error));
    }
  }

  function openLinkedSource() {
    const target = location.hash && document.getElementById(decodeURIComponent(location.hash.slice(1)));
    if (target && target.tagName === 'DETAILS') target.open = true;
  }
  window.addEventListener('hashchange', openLinkedSource);
  openLinkedSource();

  restart.addEventListener('click', start);
  start();
})();

// Resolves with the program's exit status once main has returned; wasm() gives the
// page's program compiled. A page opened with ?check runs the program with the GL
// check on, as KESTOVA_GL_CHECK=1 does on the desktop: its lines go to the console.
// With ?frame=N (and &call=C) it holds frame N in the stepper, as KESTOVA_STEP=N (and
// KESTOVA_STEP_CALL=C) do; any other page may pause (KESTOVA_PAUSE=1) and hold the
// frame being drawn. With ?exercise=N a guide's exercise runs in place of the program.
async function KestovaPlatformStart(kp, program, wasm) {
  const query = new URLSearchParams(location.search);
  const check = query.has('check');
  const whole = (name) => (/^[0-9]{1,9}$/.test(query.get(name) || '') ? query.get(name) : null);
  const frame = whole('frame'), call = whole('call'), exercise = whole('exercise');
  const load = (src) => new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(src + ' could not be loaded'));
    document.head.append(script);
  });
  // A guide's exercise runs in place of the program as it comes, fetched now. The
  // stepper and the check name each call's source line: the twin built with line
  // information does (cmake/web.cmake), in place of the one without. Either brings a
  // module of its own; the page's own is the one compiled as it loaded.
  const withLines = check || frame !== null;
  const built = exercise === null ? program : program + '-exercise' + exercise;
  if (exercise !== null) {
    for (const item of document.querySelectorAll('.kv-exercise')) {
      item.classList.toggle('kv-running', item.dataset.exercise === exercise);
    }
  }
  const own = exercise === null && !withLines;
  if (!own) await load(built + (withLines ? '-lines.js' : '.js'));
  const compiled = own ? await wasm() : null;
  let failed = null;
  const failure = new Promise((_, reject) => {
    failed = reject;
  });
  const settings = {
    kp,
    thisProgram: program,
    preRun: [(m) => {
      if (check) m.ENV.KESTOVA_GL_CHECK = '1';
      if (kp.stepper) m.ENV.KESTOVA_PAUSE = '1';
      if (frame !== null && Number(frame) > 0) m.ENV.KESTOVA_STEP = frame;
      if (call !== null && Number(call) > 0) m.ENV.KESTOVA_STEP_CALL = call;
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  if (own) {
    // The module compiled once for the page, instantiated afresh for each start.
    settings.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((i) => receive(i, compiled), failed);
      return {};
    };
  }
  const module = await Promise.race([KestovaProgram(settings), failure]);
  if (kp.stepper) {
    kp.stepper.attach(module, built, withLines, exercise === null ? '?' : '?exercise=' + exercise + '&');
    // The check's lines and the stepper's calls name their source lines from the start.
    if (withLines) await kp.stepper.loadLines();
  }
  return module.ccall('main', 'number', [], [], {async: true});
}
