// What the page makes sure of before it loads the program: that it is
// served, has an origin of its own, and a browser with WebAssembly's SIMD and
// WebGL. Each failed check ends the page with what the visitor can do.
/* global CubariumDrawingBuffer */
'use strict';
window.CubariumStartupChecks = (function () {
  // A page opened from the disk may not fetch anything, its program included,
  // so no reload can help: the folder must be served.
  const notServedText = 'Cubarium must be served over HTTP: browsers do not load its program from a file ' +
    'on the disk. Serve this folder with any static web server (from Cubarium\'s source, ' +
    'scripts/run-web.sh builds the page and serves it), and open the address the server gives.';

  // A frame sandboxed without allow-same-origin gives the page no origin, and
  // with it no fetch of its own files: only the embedding page can change that.
  const sandboxedText = 'Cubarium cannot run in this frame: its sandbox keeps the page from fetching its own ' +
    'files. The page that embeds it must allow it with sandbox="allow-scripts allow-same-origin".';

  // The program is built for WebAssembly's 128-bit SIMD. A browser without it
  // would refuse the program with a compile error: say what it lacks. The
  // probe is a module of one function: i32.const 0, i8x16.splat.
  const simdProbe = [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0,
    253, 15, 11];

  // Whether the page can load the program at all; if not, it has ended on
  // why.
  function canStart(outcome) {
    if (window.location.protocol === 'file:') {
      outcome.cannotStart('not-served', notServedText);
      return false;
    }
    if (window.origin === 'null') {
      outcome.cannotStart('sandboxed', sandboxedText);
      return false;
    }
    if (typeof WebAssembly !== 'object') {
      outcome.loadFailed('this browser does not run WebAssembly');
      return false;
    }
    if (!WebAssembly.validate(new Uint8Array(simdProbe))) {
      outcome.loadFailed('this browser\'s WebAssembly has no SIMD');
      return false;
    }
    if (typeof CubariumDrawingBuffer === 'undefined') {
      outcome.loadFailed('drawing_buffer.js could not be fetched');
      return false;
    }
    return true;
  }

  // The program's WebGL context, or null once the page has ended on why
  // there is none. It is made before the program starts, so that the page
  // knows it has a drawing buffer.
  function contextFor(canvas, outcome) {
    const gl = CubariumDrawingBuffer.createContext(canvas);
    if (!gl) {
      outcome.settle('no-webgl', 'Cubarium needs WebGL, which this browser does not offer or has turned off.');
    }
    return gl;
  }

  return { canStart, contextFor };
})();
