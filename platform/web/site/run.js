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
// the desktop: its lines go to the console.
async function KestovaPlatformStart(kp, program) {
  const check = new URLSearchParams(location.search).has('check');
  await kp.loadFace();
  const module = await KestovaProgram({
    kp,
    thisProgram: program,
    preRun: [(m) => {
      if (check) m.ENV.KESTOVA_GL_CHECK = '1';
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  });
  return module.ccall('main', 'number', [], [], {async: true});
}
