// The program's WebGL context and its drawing buffer: as many pixels as the
// canvas covers on the screen; and the page's whole handling of a lost
// context, between the browser, the program's layer and the page.
'use strict';
window.CubariumDrawingBuffer = (function () {
  // Opaque, as a window is, with a depth buffer. Each frame is drawn whole
  // from a clear, so nothing is kept between frames.
  const attributes = {
    alpha: false, depth: true, stencil: false, antialias: false, preserveDrawingBuffer: false,
  };
  // Past twice the CSS pixels the picture gains nothing a viewer sees, and the
  // rasteriser's work grows with the square.
  const maxRatio = 2;

  let context = null;
  let fittedRatio = null;

  function pixelRatio() {
    return Math.min(window.devicePixelRatio || 1, maxRatio);
  }

  // Always 4:3, as the program's window: a width of whole multiples of 4.
  function wantedSize(canvas) {
    const cssWidth = canvas.getBoundingClientRect().width;
    const width = Math.max(4, Math.round((cssWidth * pixelRatio()) / 4) * 4);
    return { width, height: (width / 4) * 3 };
  }

  // The program gives no viewport: it draws over the whole buffer, as over
  // its whole window.
  function fit(canvas) {
    fittedRatio = window.devicePixelRatio;
    const { width, height } = wantedSize(canvas);
    if (canvas.width === width && canvas.height === height) {
      return;
    }
    canvas.width = width;
    canvas.height = height;
    if (context && !context.isContextLost()) {
      context.viewport(0, 0, width, height);
    }
  }

  // Not every change of the ratio is told: an emulated screen's, in one
  // browser, comes with no event at all; nor, in an older browser, one that
  // leaves the canvas's CSS size as it was.
  function followRatio(canvas) {
    if (window.devicePixelRatio !== fittedRatio) {
      fit(canvas);
    }
  }

  function module() {
    return window.Module || {};
  }

  function followLoss(canvas) {
    // Cancelled, the loss lets the browser give the context back.
    canvas.addEventListener('webglcontextlost', (event) => {
      event.preventDefault();
      if (module().onGraphicsLost) {
        module().onGraphicsLost();
      }
    });
    // The layer sees the context back at its next frame (lost()), makes its
    // GL objects again and then says so (restored()).
    canvas.addEventListener('webglcontextrestored', () => fit(canvas));
  }

  function lost() {
    return context.isContextLost();
  }

  function restored() {
    if (module().onGraphicsRestored) {
      module().onGraphicsRestored();
    }
  }

  // Sized first, the buffer is made once, at its size.
  function createContext(canvas) {
    fit(canvas);
    context = canvas.getContext('webgl', attributes);
    if (!context) {
      return null;
    }
    // The canvas's size in device pixels changes with its CSS size, the
    // window's, the page zoom and the screen's ratio: where the browser can
    // watch that, it tells all of them. The layer also looks at the ratio
    // before each frame (followRatio).
    const observer = new ResizeObserver(() => fit(canvas));
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch {
      observer.observe(canvas);
    }
    followLoss(canvas);
    return context;
  }

  return { createContext, fit, followRatio, lost, restored };
})();
