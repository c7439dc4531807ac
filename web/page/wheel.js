// The wheel, added up. One click of a mouse wheel is one notch whatever the
// system makes of it: Chromium gives 100 pixels a click on Windows and 120 on
// Linux, Firefox about 102 pixels, or its lines per click (1, 3 or 6 by the
// system). Several clicks may come as one event, a multiple of the click; so
// the smallest click seen is taken for the size of one. A trackpad gives a
// stream of a few pixels at a time, which zooms in proportion.
'use strict';
window.CubariumWheel = (function () {
  const clickPixels = 90;
  const usualClickPixels = 100;

  // Whole clicks in an event of `size`, given the smallest size seen before.
  function clicks(size, smallest) {
    return Math.max(1, Math.round(size / smallest));
  }

  function createNotchCounter() {
    let pixelClick = null;
    let lineClick = null;
    let wheelPixels = 0;

    return function notchesOf(event) {
      // Firefox reports lines only to a page that reads the mode first.
      const mode = event.deltaMode;
      const size = Math.abs(event.deltaY);
      if (size === 0) {
        return 0;
      }
      if (mode === WheelEvent.DOM_DELTA_PIXEL && size < clickPixels) {
        wheelPixels += event.deltaY;
        const whole = Math.trunc(wheelPixels / (pixelClick || usualClickPixels));
        wheelPixels -= whole * (pixelClick || usualClickPixels);
        return whole;
      }
      wheelPixels = 0;
      let count;
      if (mode === WheelEvent.DOM_DELTA_PIXEL) {
        pixelClick = Math.min(pixelClick || size, size);
        count = clicks(size, pixelClick);
      } else if (mode === WheelEvent.DOM_DELTA_LINE) {
        // A fraction of a line is no click of its own.
        const lines = Math.max(1, size);
        lineClick = Math.min(lineClick || lines, lines);
        count = clicks(size, lineClick);
      } else {
        count = clicks(size, 1);
      }
      return Math.sign(event.deltaY) * count;
    };
  }

  // In another site's frame, the wheel may be the host's scrolling
  // (embedding.wheelZooms): the program does not see it, and the browser
  // scrolls as it would.
  function installWheel({ canvas, input, outcome, embedding }) {
    const notchesOf = createNotchCounter();
    window.addEventListener('wheel', (event) => {
      if (input.isOwn(event) || event.target !== canvas) {
        return;
      }
      event.stopImmediatePropagation();
      if (!embedding.wheelZooms()) {
        return;
      }
      event.preventDefault();
      if (!outcome.finished()) {
        input.turnWheel(notchesOf(event), event);
      }
    }, { capture: true, passive: false });
    // Firefox follows a wheel event left to the browser with the old scroll
    // events, which the runtime's SDL takes for the wheel, and cancels, and
    // with them the scrolling: the program has its notches from the page.
    for (const type of ['DOMMouseScroll', 'MozMousePixelScroll']) {
      window.addEventListener(type, (event) => {
        if (event.target === canvas) {
          event.stopImmediatePropagation();
        }
      }, true);
    }
  }

  return { installWheel };
})();
