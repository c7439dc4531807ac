// The events the page makes for the program, as the runtime's SDL takes
// them from a visitor: a mouse's button and moves, wheel notches and keys.
// The page's own filters let them through (isOwn).
'use strict';
window.CubariumProgramInput = (function () {
  function createProgramInput(canvas) {
    const own = new WeakSet();

    function send(target, event) {
      own.add(event);
      target.dispatchEvent(event);
    }

    function sendMouse(type, at) {
      send(canvas, new MouseEvent(type, {
        bubbles: true, cancelable: true, button: 0, buttons: type === 'mouseup' ? 0 : 1,
        clientX: at.clientX, clientY: at.clientY,
      }));
    }

    // The runtime's SDL makes one notch of every wheel event of 100 pixels,
    // and at least one of any other: the page hands it exactly such events,
    // one a notch.
    function turnWheel(notches, at) {
      for (let turned = 0; turned < Math.abs(notches); ++turned) {
        send(canvas, new WheelEvent('wheel', {
          deltaY: Math.sign(notches) * 100, deltaMode: WheelEvent.DOM_DELTA_PIXEL,
          bubbles: true, cancelable: true, clientX: at.clientX, clientY: at.clientY,
        }));
      }
    }

    function pressKey({ key, code, keyCode }) {
      for (const type of ['keydown', 'keyup']) {
        const event = new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true });
        Object.defineProperty(event, 'keyCode', { value: keyCode });
        Object.defineProperty(event, 'which', { value: keyCode });
        send(document.body, event);
      }
    }

    function centre() {
      const box = canvas.getBoundingClientRect();
      return { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
    }

    return { isOwn: (event) => own.has(event), sendMouse, turnWheel, pressKey, centre };
  }

  return { createProgramInput };
})();
