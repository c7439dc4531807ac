// The buttons beside the picture deliver the very events of the key or the
// wheel notch they stand for, to where the program listens for them, or a
// step of a turn, or hold the spin. A click takes no focus, so the keyboard
// stays with the program. Full screen is the page's own.
'use strict';
window.CubariumButtons = (function () {
  const keys = {
    reseed: { key: 'Enter', code: 'Enter', keyCode: 13 },
    pause: { key: ' ', code: 'Space', keyCode: 32 },
    faster: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
    slower: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
    level: { key: 'Home', code: 'Home', keyCode: 36 },
  };
  const notches = { 'zoom-in': -1, 'zoom-out': 1 };

  // A step of a turn is the drag of about as many of the window's pixels,
  // between the middle of the canvas and a point that far before it: a step
  // and the opposite one use the same two points, so that they undo each other
  // to the pixel. The drag starts with a press: with the spin held the button
  // is already down, and the press only sets where the drag starts.
  const turnStep = 30;
  const turns = { 'turn-left': [-1, 0], 'turn-right': [1, 0], 'turn-up': [0, -1], 'turn-down': [0, 1] };

  // `programWindow` is the program's window, in whose pixels it takes the
  // pointer.
  function installButtons({ controls, canvas, programWindow, input, spin, fullScreen }) {
    function turn([dx, dy]) {
      const box = canvas.getBoundingClientRect();
      const middle = { clientX: Math.round(box.left + box.width / 2), clientY: Math.round(box.top + box.height / 2) };
      const before = {
        clientX: middle.clientX - Math.abs(dx) * Math.round((turnStep * box.width) / programWindow.width),
        clientY: middle.clientY - Math.abs(dy) * Math.round((turnStep * box.height) / programWindow.height),
      };
      const [from, to] = dx + dy < 0 ? [middle, before] : [before, middle];
      input.sendMouse('mousedown', from);
      input.sendMouse('mousemove', to);
      if (!spin.held()) {
        input.sendMouse('mouseup', to);
      }
    }

    for (const button of controls) {
      const control = button.dataset.control;
      button.addEventListener('mousedown', (event) => event.preventDefault());
      button.addEventListener('click', () => {
        if (control in keys) {
          input.pressKey(keys[control]);
        } else if (control in turns) {
          turn(turns[control]);
        } else if (control === 'spin') {
          spin.hold(!spin.held());
        } else if (control === 'full-screen') {
          fullScreen.toggle();
        } else {
          input.turnWheel(notches[control], spin.pointerOrCentre());
        }
      });
    }
  }

  return { installButtons };
})();
