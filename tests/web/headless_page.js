// The page for tests that run under node: no DOM, so the window and its controls
// are plain records, no event ever comes, and the picture holder keeps its pixels in
// an array. Enough for Form1 to load, show and draw, with a scripted pump and clock.
// The module's code is read here: emscripten 3.1.6 would fetch() it, and node's fetch
// takes no file names.
if (!Module.wasmBinary && typeof __filename !== 'undefined') {
  Module.wasmBinary = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
}
if (!Module.kp) {
  Module.kp = {
    dpr: 1,
    controls: [],
    frameTimes: [],
    createWindow(caption, w, h) { this.size = [w, h]; },
    show() {},
    unload() {},
    clientSize() { return this.size; },
    hidden() { return 0; },
    addSurface() { this.controls.push({}); return this.controls.length - 1; },
    setSurface() {},
    presented() { this.frameTimes.push(0); },
    addScrollBar() { this.controls.push({}); return this.controls.length - 1; },
    setScrollBar() {},
    addLabel() { this.controls.push({}); return this.controls.length - 1; },
    setLabel() {},
    addPicture() { this.controls.push({w: 0, h: 0, rgba: new Uint8Array(0)}); return this.controls.length - 1; },
    fitPicture(id, w, h) { Object.assign(this.controls[id], {w, h, rgba: new Uint8Array(w * h * 4).fill(240)}); },
    putPicture(id, rgba) { this.controls[id].rgba.set(rgba); },
    // No glyphs here: only the line advances, as a face of that size would.
    printPicture(id, text, x, y, px) { return Math.round(px * 1.25); },
    readPicture(id, x, y, w, h) {
      const p = this.controls[id];
      if (x < 0 || y < 0 || x + w > p.w || y + h > p.h) return null;
      const out = new Uint8Array(w * h * 4);
      for (let row = 0; row < h; ++row) out.set(p.rgba.subarray(((y + row) * p.w + x) * 4, ((y + row) * p.w + x + w) * 4), row * w * 4);
      return out;
    },
    nextEvent() { return null; },
    startTimer() { return 1; },
    stopTimer() {},
    waitEvent() { return Promise.resolve(); },
    yieldTurn() { return Promise.resolve(); },
    messageBox() { return Promise.resolve(); },
  };
}
