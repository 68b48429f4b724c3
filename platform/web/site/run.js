// Starts the page's program and says what became of it: its exit status, and a
// button that starts it again. The program is the module KestovaProgram.
'use strict';
(function () {
  const me = document.currentScript;
  const program = me.dataset.program;
  const host = document.getElementById('kv-host');
  const status = document.getElementById('kv-status');
  const restart = document.getElementById('kv-restart');
  const said = document.getElementById('kv-said');

  function ended(text) {
    said.textContent = text;
    status.hidden = false;
    restart.focus();
  }

  async function start() {
    status.hidden = true;
    host.replaceChildren();
    if (location.protocol === 'file:') {
      ended(program + ' cannot start from a file: the browser loads its WebAssembly only from a web server (scripts/run-web).');
      return;
    }
    // The labels and the texture's text are drawn in the site's own face: wait for it.
    if (document.fonts) await document.fonts.load('12px "IPA Gothic Web"', '拡散反射光');
    const kp = new KestovaPage(host);
    window.kestovaPage = kp;  // the page tests read the frames' times here
    window.kestovaStatus = null;
    // The stepper beside the window: a pause button now, the frame once one is held.
    if (typeof KestovaStepper !== 'undefined') {
      if (window.kestovaStepper) window.kestovaStepper.root.remove();
      kp.stepper = window.kestovaStepper = new KestovaStepper(host);
    }
    KestovaPlatformStart(kp, program).then(
      (statusCode) => {
        window.kestovaStatus = statusCode;
        ended(program + ' has ended with status ' + statusCode + '.');
      },
      (error) => {
        window.kestovaStatus = -1;
        ended(program + ' stopped with an error: ' + error);
      });
  }

  restart.addEventListener('click', start);
  start();
})();

// Resolves with the program's exit status once main has returned. A page opened
// with ?check runs the program with the GL check on, as KESTOVA_GL_CHECK=1 does on
// the desktop: its lines go to the console. With ?frame=N (and &call=C) it holds
// frame N in the stepper, as KESTOVA_STEP=N (and KESTOVA_STEP_CALL=C) do; any other
// page may pause (KESTOVA_PAUSE=1) and hold the frame being drawn.
async function KestovaPlatformStart(kp, program) {
  const query = new URLSearchParams(location.search);
  const check = query.has('check');
  const whole = (name) => (/^[0-9]{1,9}$/.test(query.get(name) || '') ? query.get(name) : null);
  const frame = whole('frame'), call = whole('call'), exercise = whole('exercise');
  await kp.loadFace();
  const load = (src) => new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(src + ' could not be loaded'));
    document.head.append(script);
  });
  // A guide's exercise runs in place of the program as it comes, fetched now.
  // Otherwise the stepper and the check name each call's source line: the program's
  // twin built with line information does (cmake/web.cmake), in place of the page's own.
  const withLines = exercise === null && (check || frame !== null);
  if (exercise !== null) {
    await load(program + '-exercise' + exercise + '.js');
    for (const item of document.querySelectorAll('.kv-exercise')) {
      item.classList.toggle('kv-running', item.dataset.exercise === exercise);
    }
  } else if (withLines) {
    await load(program + '-lines.js');
  }
  const module = await KestovaProgram({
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
  });
  if (kp.stepper) {
    kp.stepper.attach(module, program, withLines, exercise === null);
    // The check's lines and the stepper's calls name their source lines from the start.
    if (withLines) await kp.stepper.loadLines();
  }
  return module.ccall('main', 'number', [], [], {async: true});
}
