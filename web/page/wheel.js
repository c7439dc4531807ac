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

  function installWheel({ canvas, input, outcome }) {
    const notchesOf = createNotchCounter();
    window.addEventListener('wheel', (event) => {
      if (input.isOwn(event) || event.target !== canvas) {
        return;
      }
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!outcome.finished()) {
        input.turnWheel(notchesOf(event), event);
      }
    }, { capture: true, passive: false });
  }

  return { installWheel };
})();
