// The spin, held. The program holds its spin while the left button is down,
// and turns the view with every move made while it is: the page holds the
// button for the visitor, and then lets the program see only the moves of a
// drag the visitor makes, and no release but its own. Once the program has
// ended, its input handlers stay registered: the page's pointer events are
// kept from them.
'use strict';
window.CubariumSpin = (function () {
  function createSpin({ canvas, input, outcome, button }) {
    let held = false;
    // Where the visitor's pointer last was over the canvas.
    let pointer = null;

    function keepsFromProgram(event) {
      if (outcome.finished()) {
        return true;
      }
      if (!held || input.isOwn(event)) {
        return false;
      }
      switch (event.type) {
      case 'mousemove':
        return (event.buttons & 1) === 0;
      case 'mouseup':
        return event.button === 0;
      case 'mouseout':
        // The runtime's SDL lets every button go when the pointer leaves.
        return true;
      default:
        return false;
      }
    }

    for (const type of ['mousedown', 'mouseup', 'mousemove', 'mouseout']) {
      window.addEventListener(type, (event) => {
        if (event.target === canvas && type === 'mousemove' && !input.isOwn(event)) {
          pointer = { clientX: event.clientX, clientY: event.clientY };
        }
        if (keepsFromProgram(event)) {
          event.stopImmediatePropagation();
        }
      }, true);
    }

    // A drag goes on outside the canvas until the button is let go, as it does
    // outside a window: the canvas keeps the mouse while a button is down, so
    // leaving it is no longer taken for the end of the drag.
    canvas.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse') {
        canvas.setPointerCapture(event.pointerId);
      }
    });

    function pointerOrCentre() {
      return pointer || input.centre();
    }

    function hold(wanted) {
      if (wanted === held || outcome.finished()) {
        return;
      }
      held = wanted;
      input.sendMouse(wanted ? 'mousedown' : 'mouseup', pointerOrCentre());
      // A toggle keeps its name: pressed, the spin is stopped.
      button.setAttribute('aria-pressed', String(wanted));
    }

    return { held: () => held, hold, pointerOrCentre };
  }

  return { createSpin };
})();
