// Touch. One finger is the left button: it holds the spin and its drag
// orbits. A second finger makes the gesture a pinch: the change of the
// distance between the two becomes wheel notches, and no finger orbits again
// until all are lifted, so lifting one cannot make the view jump.
'use strict';
window.CubariumTouch = (function () {
  const pinchPixelsPerNotch = 60;

  function installTouch({ canvas, input, outcome, spin }) {
    const fingers = new Map();
    let pinching = false;
    let spread = null;
    let pinchPixels = 0;
    let lastTouch = null;

    function firstTwo() {
      const [a, b] = fingers.values();
      return {
        distance: Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY),
        middle: { clientX: (a.clientX + b.clientX) / 2, clientY: (a.clientY + b.clientY) / 2 },
      };
    }

    function pinch() {
      const { distance, middle } = firstTwo();
      if (spread !== null) {
        pinchPixels += distance - spread;
        const notches = Math.trunc(pinchPixels / pinchPixelsPerNotch);
        pinchPixels -= notches * pinchPixelsPerNotch;
        // Fingers apart zoom in: the wheel turned up.
        input.turnWheel(-notches, middle);
      }
      spread = distance;
    }

    function touchDown(event) {
      const wasIdle = fingers.size === 0;
      for (const touch of event.changedTouches) {
        fingers.set(touch.identifier, { clientX: touch.clientX, clientY: touch.clientY });
      }
      if (wasIdle) {
        lastTouch = event.changedTouches[0];
        input.sendMouse('mousedown', lastTouch);
      }
      if (fingers.size >= 2) {
        pinching = true;
        spread = null;
        pinchPixels = 0;
        pinch();
      }
    }

    function touchMove(event) {
      for (const touch of event.changedTouches) {
        if (fingers.has(touch.identifier)) {
          fingers.set(touch.identifier, { clientX: touch.clientX, clientY: touch.clientY });
        }
      }
      if (!pinching) {
        lastTouch = event.changedTouches[0];
        input.sendMouse('mousemove', lastTouch);
      } else if (fingers.size >= 2) {
        pinch();
      }
    }

    function touchUp(event) {
      for (const touch of event.changedTouches) {
        fingers.delete(touch.identifier);
      }
      spread = null;
      if (fingers.size >= 2) {
        pinch();
      }
      if (fingers.size === 0) {
        pinching = false;
        // With the spin held, the page's hold outlasts the finger's.
        if (!spin.held()) {
          input.sendMouse('mouseup', lastTouch || event.changedTouches[0]);
        }
      }
    }

    const handlers = { touchstart: touchDown, touchmove: touchMove, touchend: touchUp, touchcancel: touchUp };
    for (const [type, handle] of Object.entries(handlers)) {
      window.addEventListener(type, (event) => {
        if (event.target !== canvas) {
          return;
        }
        // A cancel cannot be cancelled; the browser says so if asked.
        if (event.cancelable) {
          event.preventDefault();
        }
        event.stopImmediatePropagation();
        if (!outcome.finished()) {
          handle(event);
        }
      }, { capture: true, passive: false });
    }
  }

  return { installTouch };
})();
