// The page around the program: makes its parts, each of one concern and
// each a script of its own that index.html loads before this one, hands each
// what it shares with the others, and starts the program once the browser
// can run it.
'use strict';
(function () {
  // Each part, by the global its script defines, and the script. A part the
  // host lost leaves the page saying so, as a lost program does.
  const parts = {
    CubariumOutcome: 'outcome.js', CubariumButtons: 'buttons.js', CubariumEmbedding: 'embedding.js',
    CubariumFullScreen: 'fullscreen.js', CubariumKeys: 'keys.js', CubariumLoader: 'loader.js',
    CubariumLostGraphics: 'lost_graphics.js', CubariumProgramInput: 'program_input.js', CubariumSpin: 'spin.js',
    CubariumStart: 'start.js', CubariumStartupChecks: 'startup_checks.js', CubariumStatus: 'status.js',
    CubariumTouch: 'touch.js', CubariumWheel: 'wheel.js',
  };
  const missing = Object.keys(parts).find((name) => !(name in window));
  if (missing === 'CubariumOutcome') {
    document.body.dataset.state = 'failed';
    document.getElementById('message').textContent = 'Cubarium could not be loaded: outcome.js could not be ' +
      'fetched. Reload the page to try again.';
    return;
  }

  const canvas = document.getElementById('canvas');
  const progress = document.getElementById('progress');
  const controls = [...document.querySelectorAll('button[data-control]')];
  const control = (name) => document.querySelector(`button[data-control="${name}"]`);
  // The program's window, in whose pixels it takes the pointer: the canvas's
  // size before the drawing buffer is fitted to the screen.
  const programWindow = { width: canvas.width, height: canvas.height };

  const outcome = CubariumOutcome.createOutcome({
    message: document.getElementById('message'), progress, reload: document.getElementById('reload'), controls,
  });
  if (missing) {
    outcome.loadFailed(parts[missing] + ' could not be fetched');
    return;
  }
  const input = CubariumProgramInput.createProgramInput(canvas);
  const fullScreen = CubariumFullScreen.createFullScreen({
    stage: document.querySelector('.stage'), button: control('full-screen'),
  });
  CubariumKeys.installKeys({ input, outcome, fullScreen });
  const embedding = CubariumEmbedding.createEmbedding({ canvas, hint: document.getElementById('wheel-hint') });
  const spin = CubariumSpin.createSpin({ canvas, input, outcome, button: control('spin') });
  CubariumWheel.installWheel({ canvas, input, outcome, embedding });
  CubariumTouch.installTouch({ canvas, input, outcome, spin });
  CubariumButtons.installButtons({ controls, canvas, programWindow, input, spin, fullScreen });
  const status = CubariumStatus.createStatus({
    pauseButton: control('pause'), pausedNote: document.getElementById('paused'),
    pace: document.getElementById('pace'), announcement: document.getElementById('announcement'),
  });
  const graphics = CubariumLostGraphics.createLostGraphics(outcome);

  function firstFrame() {
    if (outcome.finished()) {
      return;
    }
    progress.hidden = true;
    for (const button of controls) {
      button.disabled = false;
    }
    outcome.show('running', '');
    // Who asks the system for less motion gets a still picture from the
    // start.
    if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) {
      spin.hold(true);
    }
  }

  async function start() {
    if (!CubariumStartupChecks.canStart(outcome)) {
      return;
    }
    // The download starts at once; the graphics warm up meanwhile, and the
    // context comes in a task of its own, after the browser has painted.
    const program = CubariumLoader.fetchProgram('cubarium.wasm', progress);
    await CubariumLoader.warmGraphics();
    await CubariumLoader.nextTask();
    const gl = CubariumStartupChecks.contextFor(canvas, outcome);
    if (!gl) {
      return;
    }
    let lastErrorLine = '';
    CubariumStart.startProgram({
      program, outcome, hooks: {
        canvas,
        preinitializedWebGLContext: gl,
        printErr(line) {
          lastErrorLine = line;
        },
        onRuntimeInitialized: outcome.programStarted,
        onFirstFrame: firstFrame,
        onStatus: status.show,
        onGraphicsLost: graphics.lost,
        onGraphicsRestored: graphics.restored,
        onExit(code) {
          if (code === 0) {
            outcome.settle('ended', 'Cubarium has ended. Reload the page to start it again.');
          } else {
            outcome.stopped(lastErrorLine || 'it ended with status ' + code);
          }
        },
        onAbort: outcome.failure,
      },
    });
  }

  start().catch(outcome.failure);
})();
