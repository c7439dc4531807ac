'use strict';
// The page around the program: its status, its buttons, and the input it
// hands the program (its keys, whole wheel notches, one-finger drags and
// pinches, a held spin, steps of a turn) or leaves to the browser; then it
// starts the program.
/* global CubariumDrawingBuffer, CubariumLoader */
(function () {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const progress = document.getElementById('progress');
  const reload = document.getElementById('reload');
  const pace = document.getElementById('pace');
  const controls = [...document.querySelectorAll('button[data-control]')];
  const pauseButton = document.querySelector('button[data-control="pause"]');
  const spinButton = document.querySelector('button[data-control="spin"]');
  const pausedNote = document.getElementById('paused');
  // The program's window, in whose pixels it takes the pointer: the canvas's
  // size before the drawing buffer is fitted to the screen.
  const programWindow = { width: canvas.width, height: canvas.height };

  // Events the page itself makes for the program: they pass its filters.
  const own = new WeakSet();
  let finished = false;
  let started = false;
  let lastErrorLine = '';
  let lostTimer = null;

  // How long the browser may keep the graphics before the page stops
  // promising that they come back.
  const graphicsPatience = 10000;

  function show(state, text) {
    document.body.dataset.state = state;
    message.textContent = text;
  }

  // Ends the page in a state it does not leave; `reloadHelps` offers a
  // reload.
  function settle(state, text, reloadHelps = true) {
    if (finished) {
      return false;
    }
    finished = true;
    clearTimeout(lostTimer);
    const hadFocus = controls.includes(document.activeElement);
    for (const button of controls) {
      button.disabled = true;
    }
    progress.hidden = true;
    show(state, text);
    reload.hidden = !reloadHelps;
    if (hadFocus && reloadHelps) {
      reload.focus();
    }
    return true;
  }

  function reason(what) {
    return String(what).trim().replace(/\.$/, '');
  }

  function failed(text) {
    if (settle('failed', text)) {
      console.error(text);
    }
  }

  function loadFailed(what) {
    failed('Cubarium could not be loaded: ' + reason(what) + '. Reload the page to try again.');
  }

  function stopped(what) {
    failed('Cubarium stopped on an error: ' + reason(what) + '. Reload the page to start it again.');
  }

  function errorOf(thrown) {
    if (thrown && thrown.name === 'ExitStatus') {
      return null;
    }
    if (!(thrown instanceof Error)) {
      return String(thrown);
    }
    return thrown.name === 'Error' ? thrown.message : thrown.name + ': ' + thrown.message;
  }

  // Before the program has started, a failure is one of loading it.
  function failure(thrown) {
    const what = errorOf(thrown);
    if (what !== null) {
      (started ? stopped : loadFailed)(what);
    }
  }

  // An error nobody caught ends the page with its message, and the browser
  // does not report it again on the console.
  window.addEventListener('error', (event) => {
    event.preventDefault();
    failure(event.error || event.message);
  });
  window.addEventListener('unhandledrejection', (event) => {
    event.preventDefault();
    failure(event.reason);
  });
  reload.addEventListener('click', () => window.location.reload());

  // --- Keys. The runtime's SDL listens on the document and takes the default
  // action away from every key it sees, so only the program's own keys may
  // reach it; the page listens first, at the window, in the capture phase.
  const programKeys = new Set(['Enter', ' ', 'ArrowUp', 'ArrowDown', 'Home', 'Escape']);
  const scrollingKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Home']);

  function onKey(event) {
    if (own.has(event) || buttonsOwn(event)) {
      return;
    }
    if (event.ctrlKey || event.altKey || event.metaKey) {
      event.stopImmediatePropagation();
      return;
    }
    if (event.type === 'keydown' && scrollingKeys.has(event.key)) {
      event.preventDefault();
    }
    if (finished || event.type === 'keypress' || !programKeys.has(event.key)) {
      event.stopImmediatePropagation();
    }
  }
  // Enter and Space press the button in focus, as on any page. They must
  // reach the button, or Firefox does not press it, and go no further.
  function buttonsOwn(event) {
    return event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ');
  }
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, onKey, true);
    for (const button of document.querySelectorAll('button')) {
      button.addEventListener(type, (event) => {
        if (buttonsOwn(event)) {
          event.stopPropagation();
        }
      });
    }
  }

  // --- Focus. Embedded in another site's frame, the page has the keys only
  // while its frame has the focus. A click would give the frame the focus,
  // but the runtime's SDL takes the default action away from a mousedown on
  // the canvas, the page from one on its buttons, and from a touch on the
  // canvas: any press on the page takes the focus for its frame itself.
  // Where the page is the window, a press gives it the focus anyway.
  function takeFocus() {
    if (!document.hasFocus()) {
      window.focus();
    }
  }
  if (window.self !== window.top) {
    window.addEventListener('pointerdown', takeFocus, true);
  }

  // --- The spin, held. The program holds its spin while the left button is
  // down, and turns the view with every move made while it is: the page
  // holds the button for the visitor, and then lets the program see only the
  // moves of a drag the visitor makes, and no release but its own.
  let spinHeld = false;

  function keepsFromProgram(event) {
    if (finished) {
      return true;
    }
    if (!spinHeld || own.has(event)) {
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

  // Once the program has ended, its input handlers stay registered: keep
  // the page's pointer events from them.
  let pointer = null;
  for (const type of ['mousedown', 'mouseup', 'mousemove', 'mouseout']) {
    window.addEventListener(type, (event) => {
      if (event.target === canvas && type === 'mousemove' && !own.has(event)) {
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

  function centre() {
    const box = canvas.getBoundingClientRect();
    return { clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
  }

  // The runtime's SDL makes one notch of every wheel event of 100 pixels,
  // and at least one of any other: the page hands it exactly such events,
  // one a notch.
  function turnWheel(notches, at) {
    for (let turned = 0; turned < Math.abs(notches); ++turned) {
      const event = new WheelEvent('wheel', {
        deltaY: Math.sign(notches) * 100, deltaMode: WheelEvent.DOM_DELTA_PIXEL,
        bubbles: true, cancelable: true, clientX: at.clientX, clientY: at.clientY,
      });
      own.add(event);
      canvas.dispatchEvent(event);
    }
  }

  // --- The wheel, added up. One click of a mouse wheel is one notch
  // whatever the system makes of it: Chromium gives 100 pixels a click on
  // Windows and 120 on Linux, Firefox about 102 pixels, or its lines per
  // click (1, 3 or 6 by the system). Several clicks may come as one event, a
  // multiple of the click; so the smallest click seen is taken for the size
  // of one. A trackpad gives a stream of a few pixels at a time, which zooms
  // in proportion.
  const clickPixels = 90;
  const usualClickPixels = 100;
  let pixelClick = null;
  let lineClick = null;
  let wheelPixels = 0;

  // Whole clicks in an event of `size`, given the smallest size seen before.
  function clicks(size, smallest) {
    return Math.max(1, Math.round(size / smallest));
  }

  function notchesOf(event) {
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
  }

  window.addEventListener('wheel', (event) => {
    if (own.has(event) || event.target !== canvas) {
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!finished) {
      turnWheel(notchesOf(event), event);
    }
  }, { capture: true, passive: false });

  // --- Touch. One finger is the left button: it holds the spin and its drag
  // orbits. A second finger makes the gesture a pinch: the change of the
  // distance between the two becomes wheel notches, and no finger orbits
  // again until all are lifted, so lifting one cannot make the view jump.
  const pinchPixelsPerNotch = 60;
  const fingers = new Map();
  let pinching = false;
  let spread = null;
  let pinchPixels = 0;
  let lastTouch = null;

  function sendMouse(type, at) {
    const event = new MouseEvent(type, {
      bubbles: true, cancelable: true, button: 0, buttons: type === 'mouseup' ? 0 : 1,
      clientX: at.clientX, clientY: at.clientY,
    });
    own.add(event);
    canvas.dispatchEvent(event);
  }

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
      turnWheel(-notches, middle);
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
      sendMouse('mousedown', lastTouch);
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
      sendMouse('mousemove', lastTouch);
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
      if (!spinHeld) {
        sendMouse('mouseup', lastTouch || event.changedTouches[0]);
      }
    }
  }

  const touchHandlers = { touchstart: touchDown, touchmove: touchMove, touchend: touchUp, touchcancel: touchUp };
  for (const [type, handle] of Object.entries(touchHandlers)) {
    window.addEventListener(type, (event) => {
      if (event.target !== canvas) {
        return;
      }
      // A cancel cannot be cancelled; the browser says so if asked.
      if (event.cancelable) {
        event.preventDefault();
      }
      event.stopImmediatePropagation();
      if (!finished) {
        handle(event);
      }
    }, { capture: true, passive: false });
  }

  // --- The buttons deliver the very events of the key or the wheel notch
  // they stand for, to where the program listens for them. A click takes no
  // focus, so the keyboard stays with the program.
  const keys = {
    reseed: { key: 'Enter', code: 'Enter', keyCode: 13 },
    pause: { key: ' ', code: 'Space', keyCode: 32 },
    faster: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
    slower: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
    level: { key: 'Home', code: 'Home', keyCode: 36 },
  };
  const notches = { 'zoom-in': -1, 'zoom-out': 1 };

  function pressKey({ key, code, keyCode }) {
    for (const type of ['keydown', 'keyup']) {
      const event = new KeyboardEvent(type, { key, code, bubbles: true, cancelable: true });
      Object.defineProperty(event, 'keyCode', { value: keyCode });
      Object.defineProperty(event, 'which', { value: keyCode });
      own.add(event);
      document.body.dispatchEvent(event);
    }
  }

  function holdSpin(held) {
    if (held === spinHeld || finished) {
      return;
    }
    spinHeld = held;
    sendMouse(held ? 'mousedown' : 'mouseup', pointer || centre());
    spinButton.setAttribute('aria-pressed', String(held));
    spinButton.textContent = held ? 'Spin' : 'Stop the spin';
  }

  // A step of a turn is the drag of about as many of the window's pixels,
  // between the middle of the canvas and a point that far before it: a step
  // and the opposite one use the same two points, so that they undo each
  // other to the pixel. The drag starts with a press: with the spin held the
  // button is already down, and the press only sets where the drag starts.
  const turnStep = 30;
  const turns = { 'turn-left': [-1, 0], 'turn-right': [1, 0], 'turn-up': [0, -1], 'turn-down': [0, 1] };

  function turn([dx, dy]) {
    const box = canvas.getBoundingClientRect();
    const middle = { clientX: Math.round(box.left + box.width / 2), clientY: Math.round(box.top + box.height / 2) };
    const before = {
      clientX: middle.clientX - Math.abs(dx) * Math.round((turnStep * box.width) / programWindow.width),
      clientY: middle.clientY - Math.abs(dy) * Math.round((turnStep * box.height) / programWindow.height),
    };
    const [from, to] = dx + dy < 0 ? [middle, before] : [before, middle];
    sendMouse('mousedown', from);
    sendMouse('mousemove', to);
    if (!spinHeld) {
      sendMouse('mouseup', to);
    }
  }

  for (const button of controls) {
    const control = button.dataset.control;
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (control in keys) {
        pressKey(keys[control]);
      } else if (control in turns) {
        turn(turns[control]);
      } else if (control === 'spin') {
        holdSpin(!spinHeld);
      } else {
        turnWheel(notches[control], pointer || centre());
      }
    });
  }

  function showStatus({ paused, lifeTime }) {
    pauseButton.setAttribute('aria-pressed', String(paused));
    pausedNote.hidden = !paused;
    pace.textContent = lifeTime + ' ms between generations';
  }

  function graphicsLost() {
    if (finished) {
      return;
    }
    show('graphics-lost', 'The browser has taken the graphics away. The picture comes back by itself.');
    clearTimeout(lostTimer);
    lostTimer = setTimeout(() => {
      show('graphics-lost', 'The graphics have not come back. Reload the page to start Cubarium again.');
      reload.hidden = false;
    }, graphicsPatience);
  }

  function graphicsRestored() {
    if (finished) {
      return;
    }
    clearTimeout(lostTimer);
    reload.hidden = true;
    show('running', '');
  }

  // --- Back and forward. The runtime's SDL would end the program on
  // `unload`, when the program has nothing left to do: such a handler only
  // keeps the browser from keeping the page, running world and all, for the
  // Back button. The page lets no script of the program add one.
  function refuseUnloadHandlers() {
    const add = window.addEventListener;
    window.addEventListener = function addListener(type, ...rest) {
      if (type !== 'unload') {
        add.call(this, type, ...rest);
      }
    };
  }

  // A page opened from the disk may not fetch anything, its program
  // included, so no reload can help: the folder must be served.
  const notServedText = 'Cubarium must be served over HTTP: browsers do not load its program from a file ' +
    'on the disk. Serve this folder with any static web server (from Cubarium\'s source, ' +
    'scripts/run-web.sh builds the page and serves it), and open the address the server gives.';

  // A frame sandboxed without allow-same-origin gives the page no origin,
  // and with it no fetch of its own files: only the embedding page can
  // change that.
  const sandboxedText = 'Cubarium cannot run in this frame: its sandbox keeps the page from fetching its own ' +
    'files. The page that embeds it must allow it with sandbox="allow-scripts allow-same-origin".';

  function cannotStart(state, text) {
    settle(state, text, false);
    console.error(text);
  }

  async function start() {
    if (window.location.protocol === 'file:') {
      cannotStart('not-served', notServedText);
      return;
    }
    if (window.origin === 'null') {
      cannotStart('sandboxed', sandboxedText);
      return;
    }
    if (typeof WebAssembly !== 'object') {
      loadFailed('this browser does not run WebAssembly');
      return;
    }
    // The program is built for WebAssembly's 128-bit SIMD. A browser without
    // it would refuse the program with a compile error: say what it lacks.
    // The probe is a module of one function: i32.const 0, i8x16.splat.
    const simdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1,
      0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);
    if (!WebAssembly.validate(simdProbe)) {
      loadFailed('this browser\'s WebAssembly has no SIMD');
      return;
    }
    if (typeof CubariumDrawingBuffer === 'undefined' || typeof CubariumLoader === 'undefined') {
      loadFailed('drawing_buffer.js or loader.js could not be fetched');
      return;
    }
    const program = CubariumLoader.fetchProgram('cubarium.wasm', progress);
    await CubariumLoader.warmGraphics();
    await CubariumLoader.nextTask();
    // Made here, so that the page knows it has a drawing buffer before it
    // starts the program.
    const gl = CubariumDrawingBuffer.createContext(canvas);
    if (!gl) {
      settle('no-webgl', 'Cubarium needs WebGL, which this browser does not offer or has turned off.');
      return;
    }

    window.Module = {
      canvas,
      preinitializedWebGLContext: gl,
      printErr(line) {
        lastErrorLine = line;
      },
      instantiateWasm(imports, receive) {
        program.instantiate(imports)
          .then((result) => receive(result.instance, result.module))
          .catch(failure);
        return {};
      },
      // Given this, the runtime starts the program in a task after the one
      // that instantiates it.
      setStatus() {},
      onRuntimeInitialized() {
        started = true;
      },
      onFirstFrame() {
        if (!finished) {
          progress.hidden = true;
          for (const button of controls) {
            button.disabled = false;
          }
          show('running', '');
          // Who asks the system for less motion gets a still picture from
          // the start.
          if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) {
            holdSpin(true);
          }
        }
      },
      onStatus: showStatus,
      onGraphicsLost: graphicsLost,
      onGraphicsRestored: graphicsRestored,
      onExit(status) {
        if (status === 0) {
          settle('ended', 'Cubarium has ended. Reload the page to start it again.');
        } else {
          stopped(lastErrorLine || 'it ended with status ' + status);
        }
      },
      onAbort: failure,
    };
    refuseUnloadHandlers();
    const script = document.createElement('script');
    script.src = 'cubarium.js';
    script.onerror = () => loadFailed('cubarium.js could not be fetched');
    document.body.appendChild(script);
  }

  start().catch(failure);
})();
