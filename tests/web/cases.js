'use strict';
// The page's cases, each run in each browser: the desktop suite's cases with
// the canvas read back from screenshots and input sent through the browser,
// then what only the page has (its buttons, touch, scrolling, its end and
// failure states, its console and its requests).
const assert = require('node:assert/strict');
const { ProgramOnPage, sleep, patience, pollStep } = require('./harness/page');
const { Picture, outlineGrey, drawnShapes, sceneFault } = require('./harness/picture');

const caption = 'Cubarium v2 - By Vurn';
const endedText = 'Cubarium has ended. Reload the page to start it again.';
const noWebglText = 'Cubarium needs WebGL, which this browser does not offer or has turned off.';
const stoppedText = /^Cubarium stopped on an error: .+\. Reload the page to start it again\.$/;
const loadFailedText = /^Cubarium could not be loaded: .+\. Reload the page to try again\.$/;
const paceText = (ms) => `${ms} ms between generations`;

// The pace is 200 ms: the next generation is due at once, give or take a busy
// machine, which may draw a frame only every few hundred milliseconds.
const resumeLimit = 3000;
const changeLimit = 5000;

// A fresh seed has about 385 live cells, far apart: hundreds of separate cubes
// on the screen. One generation later most have died, as lone cells do.
const freshSeedShapes = 200;

// Opens the page, runs `body` on it, and then holds every case to what the
// page may do in any run: fetch nothing from another origin, and write
// nothing on the console in a normal run (one line of its own at most once it
// has ended or failed).
async function onPage(context, body, options = {}) {
  const program = await ProgramOnPage.open(context.browser, { siteDir: context.siteDir, ...options });
  try {
    await body(program);
    assert.deepEqual(program.foreignRequests(), [], 'the page fetched from another origin');
    const state = await program.state();
    // A file the server refuses makes Chromium say so itself.
    const browserSaid = (line) => options.missing && /^error: Failed to load resource: .* 404/.test(line);
    const said = [...program.console.filter((line) => !browserSaid(line)),
      ...program.errors.map((error) => `uncaught: ${error}`)];
    if (state === 'running') {
      assert.deepEqual(said, [], 'the console of a normal run');
    } else {
      assert.ok(said.length <= 1 && program.errors.length === 0,
        `the console in the state "${state}": ${JSON.stringify(said)}`);
      // A failure's one line is what the page shows.
      if (state === 'failed' && said.length === 1) {
        assert.equal(said[0], `error: ${await program.message()}`, 'the console line of a failure');
      }
    }
  } finally {
    await program.close();
  }
}

// The page as it starts: running, its first frame drawn.
async function onRunningPage(context, body, options) {
  await onPage(context, async (program) => {
    assert.equal(await program.state(), 'running', `the page's state; it says: ${await program.message()}`);
    assert.ok(await program.waitForFirstFrame(), 'no frame with the outline on the canvas');
    assert.equal(await program.message(), null, 'the status message while running');
    await body(program);
  }, options);
}

// --- What the keys, the wheel and the page's buttons do. Each takes `act`,
// the input under test, so that a key and its button are held to the same
// check.

async function reseedsThePausedWorld(program, act, holdBy) {
  const first = await program.holdStillOnFreshWorld(holdBy);
  assert.ok(first, 'the picture kept changing while paused and held');
  // The seed is the time in whole seconds: a reseed within the same second
  // would draw the same pattern again.
  await sleep(1100);
  await act();
  const reseeded = await program.stillPicture(first);
  assert.ok(reseeded, 'no new pattern, or the new one evolved while paused');
  assert.ok(drawnShapes(reseeded) >= freshSeedShapes, 'not a fresh seed\'s scattered cubes');
}

// Pauses the running world with `pause` while held, and resumes it with
// `resume`.
async function pausesAndResumes(program, pause, resume, holdBy) {
  await program.tap('Return');
  await program.hold(holdBy);
  assert.ok(await program.waitForChange(await program.grab(), resumeLimit), 'the fresh world did not evolve');
  await pause();
  const still = await program.stillPicture();
  assert.ok(still, 'the picture kept changing after the pause while held');
  await sleep(1000);
  assert.ok((await program.grab()).equals(still), 'the paused picture changed');
  // The world may have died out by now, as a quarter of seeds do within three
  // generations; a fresh seed always changes in its first: lone cells die.
  await program.tap('Return');
  const reseeded = await program.stillPicture(still);
  assert.ok(reseeded, 'no fresh seed, or it evolved while paused');
  await resume();
  assert.ok(await program.waitForChange(reseeded, resumeLimit), 'the world did not resume');
}

async function levelsTheTurnedView(program, act, holdBy) {
  const level = await program.holdStillOnFreshWorld(holdBy);
  assert.ok(level, 'the picture kept changing while paused and held');
  await program.dragBy(120, 60, 4);
  assert.ok(await program.waitForOutlineMove(level, changeLimit), 'the drag did not turn the view');
  await act();
  assert.ok(await program.waitForPicture(level, changeLimit), 'the level view did not come back');
}

// One notch takes the eye from 5 to 4 units: the box looks a good fifth
// larger; from 5 to 6 it looks smaller.
const larger = (start) => (box) =>
  box.width > (start.width * 11) / 10 && box.height > (start.height * 11) / 10;
const smaller = (start) => (box) =>
  box.width < (start.width * 19) / 20 && box.height < (start.height * 19) / 20;

async function zooms(program, act, wanted, holdBy) {
  const start = await program.holdStillOnFreshWorld(holdBy);
  assert.ok(start, 'the picture kept changing while paused and held');
  const startBox = start.boundsOf(outlineGrey);
  await act();
  assert.ok(await program.waitForOutlineBox(wanted(startBox), changeLimit),
    'the outline did not take the size the zoom gives');
}

// Generations told apart by what the frames draw: a new generation draws
// another number of cubes (a fresh or growing world changes its count at
// nearly every step), and the frames are stamped in the page's own time. A
// screenshot takes about as long as the fastest pace on a busy machine, so
// pictures could not keep up. How many intervals between generations were
// seen, over how long. Ends when `wanted` intervals have been seen, or when
// no generation came for `quiet` ms: a seed may die out or stand still.
async function timeGenerations(program, wanted, quiet) {
  const seen = { intervals: 0, span: 0 };
  let next = (await program.frames()).length;
  let lastCount = null;
  let first = null;
  let lastChange = await program.pageTime();
  while (seen.intervals < wanted) {
    await sleep(100);
    const frames = await program.framesSince(next);
    next += frames.length;
    for (const [start, , corners] of frames) {
      if (lastCount !== null && corners !== lastCount && seen.intervals < wanted) {
        lastChange = start;
        if (first === null) {
          first = start;
        } else {
          ++seen.intervals;
          seen.span = start - first;
        }
      }
      lastCount = corners;
    }
    if ((await program.pageTime()) - lastChange >= quiet) {
      break;
    }
  }
  return seen;
}

const perSecond = (generations) => (generations.intervals * 1000) / generations.span;

// Pauses the running world and sows a new seed, with the canvas held; the
// result is its standing picture.
async function pauseOnFreshSeed(program) {
  await program.tap('Space');
  const stopped = await program.grab();
  await program.tap('Return');
  return program.stillPicture(stopped);
}

// Times `wanted` intervals at the running world's pace, sowing a new seed
// whenever the world stands still (a quarter of seeds die out within three
// generations). Leaves the world running.
async function generationsAtPace(program, wanted, quiet, limit) {
  const total = { intervals: 0, span: 0 };
  const deadline = Date.now() + limit;
  for (;;) {
    const run = await timeGenerations(program, wanted - total.intervals, quiet);
    total.intervals += run.intervals;
    total.span += run.span;
    if (total.intervals >= wanted || Date.now() >= deadline) {
      return total;
    }
    await sleep(1100);
    if (!(await pauseOnFreshSeed(program))) {
      return total;
    }
    await program.tap('Space');
  }
}

// The usual pace, 200 ms, on a fresh world held still; leaves the world
// paused on a fresh seed.
async function usualPace(program, holdBy) {
  assert.ok(await program.holdStillOnFreshWorld(holdBy), 'the picture kept changing while paused and held');
  await program.tap('Space');
  const usual = await generationsAtPace(program, 8, 1000, 10000);
  assert.equal(usual.intervals, 8, 'the world stood still');
  assert.ok(perSecond(usual) < 5.5, `${perSecond(usual)} generations a second at 200 ms`);
  assert.ok(await pauseOnFreshSeed(program), 'no fresh seed');
  return usual;
}

// The pace steps by 100 ms between 100 and 1000 ms. A generation is computed
// in the first frame, 30 ms apart at least, once its interval has run out:
// about 8 generations a second at 100 ms, at most 5 at 200 ms. A loaded
// machine draws its frames further apart, which slows the faster paces most,
// so the fastest is judged against the default. `faster` also resumes.
async function speedsUp(program, faster, holdBy) {
  const usual = await usualPace(program, holdBy);
  await faster();
  const fast = await generationsAtPace(program, 8, 600, 10000);
  assert.equal(fast.intervals, 8, 'the world stood still');
  assert.ok(perSecond(fast) > 1.3 * perSecond(usual),
    `${perSecond(fast)} a second at 100 ms, against ${perSecond(usual)} at 200 ms`);
}

// On a world paused on a fresh seed and held: `steps` steps slower reach
// 1000 ms, just under one generation a second (the first step also resumes);
// one more pauses instead.
async function slowsDownThenPauses(program, slower, steps) {
  for (let step = 0; step < steps; ++step) {
    await slower();
    await sleep(50);
  }
  const slow = await generationsAtPace(program, 3, 2500, 20000);
  assert.equal(slow.intervals, 3, 'the world stood still');
  assert.ok(perSecond(slow) > 0.6 && perSecond(slow) < 1.2, `${perSecond(slow)} a second at 1000 ms`);

  // A generation has just come: the next is a second away.
  await slower();
  const paused = await program.grab();
  assert.equal(await program.waitForChange(paused, 3500), null, 'the slowest step on did not pause');
  // Only a paused world resumes on Space, and a fresh seed always changes in
  // its first generation.
  await program.tap('Return');
  const reseeded = await program.stillPicture(paused);
  assert.ok(reseeded, 'no fresh seed');
  await program.tap('Space');
  assert.ok(await program.waitForChange(reseeded, 2500), 'Space did not resume the paused world');
}

// --- The cases.

const cases = {};

cases['Page.TitleAndCanvasSize'] = (context) => onRunningPage(context, async (program) => {
  assert.equal(await program.page.title(), caption);
  const shown = await program.canvas();
  assert.deepEqual([shown.width, shown.height], [shown.box.width, (shown.box.width * 3) / 4], 'the drawing buffer');
  assert.ok(shown.box.width >= 1024 && shown.box.height === (shown.box.width * 3) / 4,
    `${shown.box.width} x ${shown.box.height} on a window with room for 1024 x 768`);

  // On a smaller window it is scaled down to fit, keeping its shape.
  await program.page.setViewport({ width: 800, height: 500 });
  await sleep(300);
  const small = await program.canvas();
  const { box } = small;
  assert.equal(small.width, Math.round(box.width / 4) * 4, 'the drawing buffer follows the canvas');
  assert.ok(box.width <= 800 && box.height <= 500, `${box.width} x ${box.height} does not fit 800 x 500`);
  assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `${box.width} x ${box.height} is not 4:3`);
  assert.equal(await program.page.title(), caption);
}, { viewport: { width: 1400, height: 1000 } });

cases['Page.PictureShowsOutlineAndTranslucentCubesOnBlack'] = (context) =>
  onRunningPage(context, async (program) => {
    const picture = await program.holdStillOnFreshWorld();
    assert.ok(picture, 'the picture kept changing while paused and held');
    assert.equal(sceneFault(picture), null);
  });

cases['Page.SceneSpinsOnItsOwn'] = (context) => onRunningPage(context, async (program) => {
  assert.ok(await program.waitForOutlineMove(await program.grab(), changeLimit));
});

cases['Page.PauseAndHeldButtonFreezeThePicture'] = (context) => onRunningPage(context, async (program) => {
  const still = await program.holdStillOnFreshWorld();
  assert.ok(still, 'the picture kept changing while paused and held');
  await sleep(1000);
  assert.ok((await program.grab()).equals(still));
});

cases['Page.SpacePausesAndResumesWhileHeld'] = (context) => onRunningPage(context, (program) =>
  pausesAndResumes(program, () => program.tap('Space'), () => program.tap('Space'), 'mouse'));

cases['Page.DragTurnsTheViewAndHomeLevelsItBack'] = (context) => onRunningPage(context, (program) =>
  levelsTheTurnedView(program, () => program.tap('Home'), 'mouse'));

// A drag goes on when the pointer leaves the canvas, as it goes on outside
// the desktop's window, and ends where the button is let go: held outside,
// the view stands still; let go outside, it spins again.
cases['Page.DragGoesOnOutsideTheCanvas'] = (context) => onRunningPage(context, async (program) => {
  const level = await program.holdStillOnFreshWorld();
  assert.ok(level, 'the picture kept changing while paused and held');
  const { box } = await program.canvas();
  await program.dragBy(box.x + box.width + 60 - program.held.x, 0, 6);
  const outside = await program.stillPicture(level);
  assert.ok(outside, 'the drag out of the canvas did not turn the view, or it went on turning');
  await sleep(1000);
  assert.ok((await program.grab()).equals(outside), 'the spin came back with the button still held');
  await program.letGo();
  assert.ok(await program.waitForOutlineMove(outside, changeLimit), 'no spin after the button was let go');
}, { viewport: { width: 1400, height: 1000 } });

// A finger on the canvas is the mouse's left button: it holds the spin, and
// its drag orbits.
cases['Page.TouchDragTurnsTheViewAndHomeLevelsItBack'] = (context) => onRunningPage(context, (program) =>
  levelsTheTurnedView(program, () => program.tap('Home'), 'touch'));

cases['Page.WheelZoomsInAndOut'] = (context) => onRunningPage(context, async (program) => {
  const start = await program.holdStillOnFreshWorld();
  assert.ok(start, 'the picture kept changing while paused and held');
  const startBox = start.boundsOf(outlineGrey);
  await program.wheel('up');
  assert.ok(await program.waitForOutlineBox(larger(startBox), changeLimit), 'wheel up did not enlarge the box');
  await program.wheel('down');
  await program.wheel('down');
  assert.ok(await program.waitForOutlineBox(smaller(startBox), changeLimit),
    'two notches down did not shrink the box below its first size');
});

// The arrow keys, Space, Home and the wheel over the canvas are the program's:
// none of them scrolls the page, on a page made taller than the window so
// that it could scroll. The wheel outside the canvas shows that it can.
cases['Page.ControlsNeverScrollThePage'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  await page.evaluate(() => {
    const room = document.createElement('div');
    room.style.height = '3000px';
    document.body.append(room);
  });
  const { box } = await program.canvas();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height + 40);
  await page.mouse.wheel({ deltaY: 100 });
  const scrolled = await waitForScroll(page, (y) => y > 0);
  assert.ok(scrolled > 0, 'the wheel outside the canvas did not scroll the taller page');

  for (const key of ['Down', 'Up', 'Space', 'Home']) {
    await program.tap(key);
    await sleep(200);
    assert.equal(await page.evaluate(() => window.scrollY), scrolled, `${key} scrolled the page`);
  }
  const { x, y } = await program.centre();
  await page.mouse.move(x, y);
  for (const direction of ['down', 'up']) {
    await program.wheel(direction);
    assert.equal(await waitForScroll(page, (now) => now !== scrolled, 1000), scrolled,
      `the wheel ${direction} over the canvas scrolled the page`);
  }
});

// The page's scroll position once `wanted` takes it, or the last one within
// the limit: the browsers may scroll smoothly, over a few frames.
async function waitForScroll(page, wanted, limit = 3000) {
  const deadline = Date.now() + limit;
  let y = await page.evaluate(() => window.scrollY);
  while (!wanted(y) && Date.now() < deadline) {
    await sleep(50);
    y = await page.evaluate(() => window.scrollY);
  }
  return y;
}

cases['Page.ReturnReseedsThePausedWorld'] = (context) => onRunningPage(context, (program) =>
  reseedsThePausedWorld(program, () => program.tap('Return'), 'mouse'));

cases['Page.UpAndDownSetThePaceAndDownAtTheSlowestPauses'] = (context) =>
  onRunningPage(context, async (program) => {
    await speedsUp(program, () => program.tap('Up'), 'mouse');
    // As light a world again, at 100 ms.
    assert.ok(await pauseOnFreshSeed(program), 'no fresh seed');
    await slowsDownThenPauses(program, () => program.tap('Down'), 9);
  });

// The pace and the pause as the program reports them, once they have taken
// the wanted values.
async function expectStatus(program, wanted, what) {
  const status = await program.waitForStatus((now) => now.pace === paceText(wanted.pace) &&
    now.paused === wanted.paused);
  assert.deepEqual(status, { pace: paceText(wanted.pace), paused: wanted.paused }, what);
}

// Each of the page's buttons against its key or wheel notch: the same check,
// with the canvas held by a finger while the mouse clicks the button. The
// keys' own cases time the generations; here the buttons are held to the
// state the program reports, which a busy machine cannot blur: on one, the
// frames come so irregularly that both paces are paced by the frames, and
// their rates no longer differ by the factor a quiet machine shows.
const buttons = {
  reseed: (program) => reseedsThePausedWorld(program, () => program.clickControl('reseed'), 'touch'),
  // The key still reaches the program after the click, and meets the same
  // pause.
  pause: async (program) => {
    assert.ok(await program.holdStillOnFreshWorld('touch'), 'the picture kept changing while paused and held');
    await program.tap('Space');
    await expectStatus(program, { pace: 200, paused: false }, 'Space did not resume');
    await program.clickControl('pause');
    await expectStatus(program, { pace: 200, paused: true }, 'the button did not pause');
    const still = await program.stillPicture();
    assert.ok(still, 'the picture kept changing after the pause while held');
    await sleep(1000);
    assert.ok((await program.grab()).equals(still), 'the paused picture changed');
    await program.tap('Return');
    const reseeded = await program.stillPicture(still);
    assert.ok(reseeded, 'no fresh seed, or it evolved while paused');
    await program.tap('Space');
    await expectStatus(program, { pace: 200, paused: false }, 'Space did not resume');
    assert.ok(await program.waitForChange(reseeded, changeLimit), 'the world did not resume');
  },
  // Faster also resumes the paused world.
  faster: async (program) => {
    const still = await program.holdStillOnFreshWorld('touch');
    assert.ok(still, 'the picture kept changing while paused and held');
    await expectStatus(program, { pace: 200, paused: true }, 'the world was not paused');
    await program.clickControl('faster');
    await expectStatus(program, { pace: 100, paused: false }, 'the button did not make it faster');
    assert.ok(await program.waitForChange(still, changeLimit), 'the world did not resume');
    await program.clickControl('faster');
    await sleep(300);
    assert.deepEqual(await program.status(), { pace: paceText(100), paused: false }, 'faster than 100 ms');
  },
  // Slower steps by 100 ms up to 1000 ms, and pauses at 1000 ms.
  slower: async (program) => {
    const still = await program.holdStillOnFreshWorld('touch');
    assert.ok(still, 'the picture kept changing while paused and held');
    for (let pace = 300; pace <= 1000; pace += 100) {
      await program.clickControl('slower');
      await expectStatus(program, { pace, paused: false }, `the step to ${pace} ms`);
    }
    await program.clickControl('slower');
    await expectStatus(program, { pace: 1000, paused: true }, 'the step past 1000 ms did not pause');
    const paused = await program.stillPicture();
    assert.ok(paused, 'the picture kept changing after the pause while held');
    await sleep(1500);
    assert.ok((await program.grab()).equals(paused), 'the paused picture changed');
  },
  level: (program) => levelsTheTurnedView(program, () => program.clickControl('level'), 'touch'),
  'zoom-in': (program) => zooms(program, () => program.clickControl('zoom-in'), larger, 'touch'),
  'zoom-out': (program) => zooms(program, () => program.clickControl('zoom-out'), smaller, 'touch'),
};
for (const [control, check] of Object.entries(buttons)) {
  cases[`PageButton.${control}`] = (context) => onRunningPage(context, check);
}

// A visitor on a touch screen taps the buttons: pause, then reseed. A paused
// fresh seed keeps its hundreds of scattered cubes, where a running one
// loses most of them in its first generation; a second later it is down to
// a few clumps.
cases['PageButton.TappedOnATouchScreen'] = (context) => onRunningPage(context, async (program) => {
  await program.tap('Return');
  await sleep(1500);
  await program.tapControl('pause');
  await sleep(300);
  const grown = drawnShapes(await program.grab());
  assert.ok(grown < freshSeedShapes, `the world grown a second shows ${grown} separate shapes`);
  await program.tapControl('reseed');
  assert.ok(await program.firstPicture(changeLimit, (now) => drawnShapes(now) >= freshSeedShapes),
    'the tap on reseed brought no fresh seed');
  await sleep(1000);
  assert.ok(drawnShapes(await program.grab()) >= freshSeedShapes, 'the fresh seed evolved: no pause');
});

// Escape runs the program's normal exit: the canvas is no longer redrawn and
// the page says so.
cases['Page.EscapeEndsTheProgram'] = (context) => onRunningPage(context, async (program) => {
  await program.tap('Escape');
  assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'ended');
  assert.equal(await program.message(), endedText);
  const framesAtEnd = (await program.frames()).length;
  const last = await program.grab();
  await sleep(1000);
  assert.equal((await program.frames()).length, framesAtEnd, 'the canvas was still being redrawn');
  assert.ok((await program.grab()).equals(last), 'the canvas changed after the end');
});

cases['Page.WithoutWebGLItSaysSo'] = (context) => onPage(context, async (program) => {
  assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'no-webgl');
  assert.equal(await program.message(), noWebglText);
}, { webgl: false });

// A host that lost one of the program's files: the page says it could not
// load Cubarium.
for (const [name, file] of [['Wasm', 'cubarium.wasm'], ['Script', 'cubarium.js']]) {
  cases[`Page.WithoutIts${name}ItSaysSo`] = (context) => onPage(context, async (program) => {
    assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'failed');
    assert.match(await program.message() || '', loadFailedText);
  }, { missing: [file] });
}

// A browser whose WebAssembly has no SIMD, which the program is built for,
// is told so before the program is fetched.
cases['Page.WithoutWasmSimdItSaysSo'] = (context) => onPage(context, async (program) => {
  assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'failed');
  assert.match(await program.message() || '', loadFailedText);
  assert.match(await program.message(), /SIMD/);
  assert.ok(!program.requests.some((url) => url.endsWith('/cubarium.wasm')), 'the program was fetched');
}, { beforeLoad: () => { WebAssembly.validate = () => false; } });

// A program that stops on an error (here a WebGL call that throws, after the
// first few frames) leaves the page saying so, not a frozen canvas.
function failingDraws() {
  const { drawArrays } = WebGLRenderingContext.prototype;
  let calls = 0;
  WebGLRenderingContext.prototype.drawArrays = function failingDrawArrays(...args) {
    calls += 1;
    if (calls > 60) {
      throw new Error('the drawing failed');
    }
    return drawArrays.apply(this, args);
  };
}

cases['Page.AProgramErrorSaysSo'] = (context) => onPage(context, async (program) => {
  assert.equal(await program.waitForState((state) => state === 'failed', 10000), 'failed');
  assert.match(await program.message() || '', stoppedText);
  const framesAtEnd = (await program.frames()).length;
  await sleep(1000);
  assert.equal((await program.frames()).length, framesAtEnd, 'the canvas was still being redrawn');
}, { beforeLoad: failingDraws });

// Every input the program takes, and Escape: the console stays silent and
// nothing is fetched from another origin (onPage checks both after every
// case; here the page has met everything first).
cases['Page.NormalRunIsSilentAndLocal'] = (context) => onRunningPage(context, async (program) => {
  assert.ok(await program.holdStillOnFreshWorld(), 'the picture kept changing while paused and held');
  await program.dragBy(20, 10, 2);
  await program.wheel('up');
  for (const key of ['Home', 'Up', 'Down', 'Space', 'Return']) {
    await program.tap(key);
  }
  await program.letGo();
  for (const control of Object.keys(buttons)) {
    await program.clickControl(control);
  }
  await program.tap('Space');
  assert.ok(await program.waitForOutlineMove(await program.grab(), changeLimit), 'the spin stopped');
  assert.deepEqual([...program.console, ...program.errors], [], 'the console while running');
  await program.tap('Escape');
  assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'ended');
  assert.deepEqual([...program.console, ...program.errors], [], 'the console once ended');
});

// The 30 ms floor caps the frames at 33.3 a second; a light world leaves
// time to spare, so the page runs close to it.
cases['Page.FramesStayAtTheFloor'] = (context) => onRunningPage(context, async (program) => {
  await program.tap('Return');
  await program.tap('Space');
  await sleep(500);
  const from = await program.pageTime();
  await sleep(4000);
  const to = await program.pageTime();
  const starts = (await program.frames()).map(([start]) => start).filter((t) => t >= from && t < to);
  const fps = ((starts.length - 1) * 1000) / (starts[starts.length - 1] - starts[0]);
  assert.ok(fps <= 33.4, `${fps.toFixed(2)} frames a second: above the floor's 33.3`);
  assert.ok(fps >= 27, `${fps.toFixed(2)} frames a second: far below the floor's 33.3`);
});

// The cases that time the program's pace and frames against the clock run
// alone (CTest's RUN_SERIAL): on a machine busy with other cases, a browser
// draws its frames late and the rates they measure fall.
for (const name of ['Page.UpAndDownSetThePaceAndDownAtTheSlowestPauses', 'Page.FramesStayAtTheFloor']) {
  cases[name].timed = true;
}

// --- The page for every visitor.

// The message box and the reload control as the visitor sees them: inside
// the window, and drawn there (the message's own background on the screen).
async function expectMessageInView(program, text) {
  const { page } = program;
  assert.match(await program.message() || '', text);
  const shown = await page.evaluate(() => {
    const box = (element) => {
      const rect = element.getBoundingClientRect();
      return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
    };
    return {
      message: box(document.getElementById('message')),
      reload: box(document.getElementById('reload')),
      window: { width: window.innerWidth, height: window.innerHeight },
      enabled: [...document.querySelectorAll('button[data-control]')].filter((b) => !b.disabled).length,
    };
  });
  for (const name of ['message', 'reload']) {
    const box = shown[name];
    assert.ok(box.width > 0 && box.x >= 0 && box.y >= 0 && box.x + box.width <= shown.window.width &&
      box.y + box.height <= shown.window.height, `the ${name} is not in the window: ${JSON.stringify(box)}`);
  }
  const png = await page.screenshot({ type: 'png', clip: shown.message, captureBeyondViewport: false });
  const [r, g, b] = Picture.fromPng(Buffer.from(png)).rgba.subarray(0, 3);
  assert.deepEqual([r, g, b], [0x24, 0x25, 0x2b], 'the message\'s box is not what the screen shows there');
  assert.equal(shown.enabled, 0, 'program buttons still enabled');
  return shown;
}

cases['Page.MessageInViewAfterTheEnd'] = (context) => onRunningPage(context, async (program) => {
  await program.tap('Escape');
  assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'ended');
  const { reload } = await expectMessageInView(program, new RegExp(`^${endedText}$`));
  // The one control left reloads the page, and the program starts again.
  await Promise.all([
    program.page.waitForNavigation({ waitUntil: 'load', timeout: patience.load }),
    program.page.mouse.click(reload.x + reload.width / 2, reload.y + reload.height / 2),
  ]);
  assert.equal(await program.waitForState((state) => state === 'running', patience.load), 'running');
  assert.equal(await program.message(), null, 'the message after the reload');
}, { viewport: { width: 1280, height: 720 } });

// Also on the smallest window the page is made for.
cases['Page.MessageInViewWhenTheWasmIsMissing'] = (context) => onPage(context, async (program) => {
  assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'failed');
  await expectMessageInView(program, loadFailedText);
  await program.page.setViewport({ width: 320, height: 480 });
  await sleep(300);
  await expectMessageInView(program, loadFailedText);
}, { missing: ['cubarium.wasm'], viewport: { width: 1280, height: 720 } });

// The browser takes the graphics away: the page says that they come back by
// themselves, and when they do, the message goes. When they stay away, it
// says after 10 s to reload and offers the control that does.
const lostText = /^The browser has taken the graphics away\. The picture comes back by itself\.$/;
const lostForGoodText = /^The graphics have not come back\. Reload the page to start Cubarium again\.$/;

cases['Page.GraphicsLostSaysSoAndOffersAReload'] = (context) => onRunningPage(context, async (program) => {
  const { loseContext } = require('./harness/graphics');
  const reloadShown = () => program.page.evaluate(() => !document.getElementById('reload').hidden);
  await loseContext(program, 'loseContext');
  assert.equal(await program.waitForState((state) => state === 'graphics-lost', 5000), 'graphics-lost');
  assert.match(await program.message() || '', lostText);
  assert.equal(await reloadShown(), false, 'a reload offered at once');
  // The browser gives a context back as it gives the first one: on a busy
  // machine, that takes as long.
  await loseContext(program, 'restoreContext');
  assert.equal(await program.waitForState((state) => state === 'running', patience.firstFrame), 'running');
  assert.equal(await program.message(), null, 'the message once the graphics are back');

  await loseContext(program, 'loseContext');
  assert.equal(await program.waitForState((state) => state === 'graphics-lost', 5000), 'graphics-lost');
  await sleep(8000);
  assert.match(await program.message() || '', lostText, 'gave up before 10 s');
  const deadline = Date.now() + 5000;
  while (!lostForGoodText.test(await program.message() || '') && Date.now() < deadline) {
    await sleep(pollStep);
  }
  assert.match(await program.message() || '', lostForGoodText);
  assert.equal(await reloadShown(), true, 'no reload offered');
}, { viewport: { width: 1280, height: 720 } });

// Added before the page's scripts: every key event as the window first
// meets it, and the keys that reach the document, where the runtime's SDL
// listens for them.
function recordKeys() {
  const seen = [];
  const reached = [];
  Object.defineProperty(window, '__cubariumTestKeys', { value: { seen, reached } });
  window.addEventListener('keydown', (event) => seen.push(event), true);
  document.addEventListener('keydown', (event) => reached.push(event.key));
}

// The keys pressed since the last call: whether each kept its default
// action, and which reached the program.
function keysSince(program) {
  return program.page.evaluate(() => {
    const { seen, reached } = window.__cubariumTestKeys;
    const result = {
      seen: seen.map((event) => ({ key: event.key, prevented: event.defaultPrevented, ctrl: event.ctrlKey })),
      reached: reached.slice(),
    };
    seen.length = 0;
    reached.length = 0;
    return result;
  });
}

const focused = (program) => program.page.evaluate(() =>
  (document.activeElement && document.activeElement.dataset.control) || document.activeElement.tagName);

// The browser's keys work while the program runs: page zoom and Tab keep
// their default actions and never reach the program, and Tab moves the
// focus through the buttons and out of the page; the program's keys still
// reach it and keep the page still.
cases['Page.BrowserKeysKeepTheirDefault'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  await program.waitForStatus((now) => now.pace === paceText(200));
  await keysSince(program);
  for (const key of ['Equal', 'Minus']) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
  }
  const zoom = await keysSince(program);
  const zoomKeys = zoom.seen.filter((event) => event.ctrl && event.key !== 'Control');
  assert.equal(zoomKeys.length, 2, `Ctrl+= and Ctrl+-: ${JSON.stringify(zoom.seen)}`);
  assert.deepEqual(zoomKeys.filter((event) => event.prevented), [], 'a page-zoom key lost its default');
  assert.deepEqual(zoom.reached.filter((key) => key !== 'Control'), [], 'page-zoom keys reached the program');

  const order = [];
  const controls = ['reseed', 'pause', 'faster', 'slower', 'level', 'zoom-in', 'zoom-out', 'spin',
    'turn-left', 'turn-right', 'turn-up', 'turn-down'];
  for (let tab = 0; tab <= controls.length; ++tab) {
    await page.keyboard.press('Tab');
    order.push(await focused(program));
  }
  assert.deepEqual(order, [...controls, 'BODY'], 'where Tab took the focus');
  const tabs = await keysSince(program);
  assert.deepEqual(tabs.seen.filter((event) => event.prevented), [], 'Tab lost its default');
  assert.deepEqual(tabs.reached, [], 'Tab reached the program');

  await page.evaluate(() => {
    const room = document.createElement('div');
    room.style.height = '3000px';
    document.body.append(room);
    window.scrollTo(0, 200);
  });
  await program.tap('Up');
  await program.tap('Home');
  const own = await keysSince(program);
  assert.deepEqual(own.seen.map((event) => [event.key, event.prevented]), [['ArrowUp', true], ['Home', true]]);
  assert.deepEqual(own.reached, ['ArrowUp', 'Home'], 'the program\'s keys did not reach it');
  await expectStatus(program, { pace: 100, paused: false }, 'Up did not reach the program');
  await sleep(300);
  assert.equal(await page.evaluate(() => window.scrollY), 200, 'the program\'s keys scrolled the page');
}, { beforeLoad: recordKeys });

// On a button that has the focus, Enter and Space press it, as on any page,
// and neither reaches the program as its own key (Enter would reseed).
cases['Page.EnterOnAFocusedButtonPressesIt'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  await program.waitForStatus((now) => now.pace === paceText(200));
  for (let tab = 0; tab < 3; ++tab) {
    await page.keyboard.press('Tab');
  }
  assert.equal(await focused(program), 'faster');
  await keysSince(program);
  await page.keyboard.press('Enter');
  await expectStatus(program, { pace: 100, paused: false }, 'Enter did not press Faster');
  assert.deepEqual((await keysSince(program)).reached, ['ArrowUp'], 'what the program was given');

  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(program), 'pause');
  await keysSince(program);
  await program.tap('Space');
  await expectStatus(program, { pace: 100, paused: true }, 'Space did not press Pause');
  assert.deepEqual((await keysSince(program)).reached, [' '], 'what the program was given');
}, { beforeLoad: recordKeys });
cases['Page.EnterOnAFocusedButtonPressesIt'].browsers = ['chromium'];
cases['Page.EnterOnAFocusedButtonPressesIt'].skipReason =
  'keys sent through WebDriver BiDi press no focused button in Firefox, even on a bare page of two buttons';

// With classic scrollbars, which take their width from the window, the
// buttons stay beside the picture.
cases['Page.ButtonsBesideThePictureWithAScrollbar'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  const layout = await page.evaluate(() => ({
    scrollbar: window.innerWidth - document.documentElement.clientWidth,
    canvas: document.getElementById('canvas').getBoundingClientRect().toJSON(),
    buttons: [...document.querySelectorAll('button[data-control]')].map((b) => b.getBoundingClientRect().toJSON()),
  }));
  assert.ok(layout.scrollbar > 0, 'the window shows no scrollbar: the case shows nothing');
  for (const button of layout.buttons) {
    assert.ok(button.left >= layout.canvas.right && button.bottom <= layout.canvas.bottom,
      `a button under the picture: ${JSON.stringify(button)} against ${JSON.stringify(layout.canvas)}`);
  }
}, {
  viewport: { width: 1100, height: 900 },
  scrollbars: true,
  firefoxPrefs: { 'widget.gtk.overlay-scrollbars.enabled': false, 'widget.non-native-theme.scrollbar.style': 0 },
});

// The outline's width after `act`, on the world held still.
async function outlineWidthAfter(program, act, before) {
  await act();
  const after = await program.stillPicture(before, changeLimit);
  const now = after || await program.grab();
  return { picture: now, width: now.boundsOf(outlineGrey).width };
}

// A trackpad's stream of small events zooms in proportion: 30 events of
// 3 pixels (90 pixels) are less than one notch. One click of a mouse wheel
// is exactly one notch: the eye from 5 to 6 units makes the box about a
// sixth narrower, two notches about a third.
cases['Page.WheelAddsUpSmallEventsIntoNotches'] = (context) => onRunningPage(context, async (program) => {
  const start = await program.holdStillOnFreshWorld();
  assert.ok(start, 'the picture kept changing while paused and held');
  const startWidth = start.boundsOf(outlineGrey).width;
  const notch = await outlineWidthAfter(program, () => program.wheel('down'), start);
  const ratio = notch.width / startWidth;
  assert.ok(ratio > 0.78 && ratio < 0.9, `one mouse notch made the box ${ratio.toFixed(3)} as wide`);
  const small = await outlineWidthAfter(program, async () => {
    for (let event = 0; event < 30; ++event) {
      await program.page.mouse.wheel({ deltaY: 3 });
    }
  }, notch.picture);
  const smallRatio = small.width / notch.width;
  assert.ok(smallRatio > 0.82, `30 events of 3 pixels made the box ${smallRatio.toFixed(3)} as wide`);
});

// A cancelled touch (a system gesture, a call) ends the touch as lifting the
// finger does: the spin comes back.
cases['Page.TouchCancelFreesTheSpin'] = (context) => onRunningPage(context, async (program) => {
  await program.tap('Space');
  await program.tap('Return');
  const { x, y } = await program.centre();
  const session = await program.page.createCDPSession();
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  const held = await program.stillPicture();
  assert.ok(held, 'the picture kept changing while paused and held by a finger');
  await session.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  assert.ok(await program.waitForOutlineMove(held, changeLimit), 'no spin after the touch was cancelled');
});
cases['Page.TouchCancelFreesTheSpin'].browsers = ['chromium'];
cases['Page.TouchCancelFreesTheSpin'].skipReason = 'WebDriver\'s input actions cannot cancel a touch';

// Two fingers pinch: closer together zooms out, apart again zooms back in,
// notch for notch as the wheel does, and nothing orbits; lifting one finger
// leaves the view where it is. The mouse waits over the canvas from the
// start, so that the wheel can be turned there without a move.
cases['Page.PinchZoomsAndNeverOrbits'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  const { x, y } = await program.centre();
  await page.mouse.move(x - 200, y);
  await program.tap('Space');
  await program.tap('Return');
  const moving = await page.touchscreen.touchStart(x, y - 150);
  const standing = await page.touchscreen.touchStart(x, y + 150);
  const start = await program.stillPicture();
  assert.ok(start, 'the picture kept changing while paused and held by two fingers');
  // 240 pixels closer: four notches of 60.
  for (let step = 1; step <= 8; ++step) {
    await moving.move(x, y - 150 + step * 30);
  }
  const out = await program.stillPicture(start);
  assert.ok(out, 'the pinch did not zoom, or the picture kept changing');
  assert.ok(out.boundsOf(outlineGrey).width < start.boundsOf(outlineGrey).width, 'fingers together did not zoom out');
  for (let step = 7; step >= 0; --step) {
    await moving.move(x, y - 150 + step * 30);
  }
  assert.ok(await program.waitForPicture(start, changeLimit), 'fingers apart again did not give the first view back');
  await standing.end();
  await moving.move(x + 60, y - 100);
  await sleep(1000);
  assert.ok((await program.grab()).equals(start), 'the finger left after the pinch turned the view');
  for (let notch = 0; notch < 4; ++notch) {
    await program.wheel('down');
  }
  assert.ok(await program.waitForPicture(out, changeLimit), 'four wheel notches did not give the pinched view');
  await moving.end();
  assert.ok(await program.waitForOutlineMove(out, changeLimit), 'no spin after the fingers were lifted');
});

// On a phone (a touch screen, 360 x 740): every control shown is a finger's size,
// and the keys the buttons stand for are not shown.
cases['Page.TapTargetsOnATouchScreen'] = (context) => onRunningPage(context, async (program) => {
  const shown = await program.page.evaluate(() => ({
    coarse: window.matchMedia('(pointer: coarse)').matches,
    controls: [...document.querySelectorAll('button')].filter((b) => b.getClientRects().length > 0).map((b) => {
      const box = b.getBoundingClientRect();
      return { name: b.dataset.control || b.id, width: box.width, height: box.height };
    }),
    hints: [...document.querySelectorAll('.buttons kbd')].filter((k) => k.getClientRects().length > 0).length,
  }));
  assert.ok(shown.coarse, 'the browser does not take its pointer for a finger: the case shows nothing');
  for (const control of shown.controls) {
    assert.ok(control.width >= 44 && control.height >= 44, `${JSON.stringify(control)} is under 44 x 44`);
  }
  assert.equal(shown.hints, 0, 'key hints shown on a touch screen');
}, {
  viewport: { width: 360, height: 740, hasTouch: true, isMobile: true },
  firefoxPrefs: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
});

// What a strict host sends: no inline script or style, no eval.
const strictPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:";

function recordViolations() {
  const violations = [];
  Object.defineProperty(window, '__cubariumTestViolations', { value: violations });
  document.addEventListener('securitypolicyviolation', (event) =>
    violations.push(`${event.violatedDirective}: ${event.blockedURI}`));
}

cases['Page.RunsUnderAStrictContentSecurityPolicy'] = (context) => onRunningPage(context, async (program) => {
  const picture = await program.holdStillOnFreshWorld();
  assert.ok(picture, 'the picture kept changing while paused and held');
  assert.equal(sceneFault(picture), null);
  const styled = await program.page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  assert.equal(styled, 'rgb(21, 22, 26)', 'the page\'s style was not applied');
  assert.deepEqual(await program.page.evaluate(() => window.__cubariumTestViolations.slice()), [],
    'the policy was violated');
}, { headers: { 'content-security-policy': strictPolicy }, beforeLoad: recordViolations });

// On a slow network the page says that it loads, and how far, from its first
// paint until the first frame; the buttons wait for the program.
cases['Page.SaysItLoadsOnASlowNetwork'] = (context) => onPage(context, async (program) => {
  // The state and the message read at one moment: the page may start
  // running between two reads.
  const look = () => program.page.evaluate(() => {
    const progress = document.getElementById('progress');
    const message = document.getElementById('message');
    return {
      state: document.body.dataset.state,
      message: message.offsetParent !== null ? message.textContent.trim() : null,
      progress: progress.hidden ? null : { value: progress.value, max: progress.max },
      enabled: [...document.querySelectorAll('button[data-control]')].filter((b) => !b.disabled).length,
    };
  });
  const seen = [];
  const deadline = Date.now() + patience.load;
  for (;;) {
    const now = await look();
    if (now.state !== 'loading' || Date.now() >= deadline) {
      break;
    }
    seen.push(now);
    await sleep(pollStep);
  }
  assert.ok(seen.length > 0, 'the page was never seen loading');
  for (const now of seen) {
    assert.equal(now.message, 'Cubarium is loading…');
    assert.equal(now.enabled, 0, 'buttons enabled while loading');
  }
  const partly = seen.filter((now) => now.progress && now.progress.value > 0 &&
    now.progress.value < now.progress.max);
  assert.ok(partly.length > 0, `no progress between none and all: ${JSON.stringify(seen.slice(-3))}`);
  assert.equal(await program.waitForState((state) => state !== 'loading', patience.load), 'running');
  assert.ok(await program.waitForFirstFrame(), 'no frame with the outline on the canvas');
  assert.equal(await program.message(), null, 'the message once running');
}, { slow: ['cubarium.wasm'], started: false });

// A screen reader's view: the page's heading, the picture's name and
// description, the buttons named by their action with their keys, the
// state of Pause and the pace, which follow the program. Chromium's
// automation gives the accessibility tree; Firefox's does not, so there
// only the state is checked.
cases['Page.AccessibleNamesAndState'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  if (program.name === 'chromium') {
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const nodes = [];
    const walk = (node) => {
      nodes.push(node);
      (node.children || []).forEach(walk);
    };
    walk(tree);
    const named = (role) => nodes.filter((node) => node.role === role).map((node) => node.name);
    assert.ok(named('heading').includes('Cubarium'), `headings: ${named('heading')}`);
    const picture = nodes.find((node) => node.role === 'image');
    assert.ok(picture && /game of life/.test(picture.name) && /keys/.test(picture.description || ''),
      `the picture: ${JSON.stringify(picture)}`);
    assert.deepEqual(named('button'), ['Reseed', 'Pause', 'Faster', 'Slower', 'Level', 'Zoom in', 'Zoom out',
      'Stop the spin', 'Turn left', 'Turn right', 'Turn up', 'Turn down']);
    assert.ok(nodes.some((node) => node.role === 'status'), 'no status region');
  }
  const shortcuts = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('button[data-control]')]
    .map((b) => [b.dataset.control, b.getAttribute('aria-keyshortcuts')])));
  assert.deepEqual(shortcuts, {
    reseed: 'Enter', pause: 'Space', faster: 'ArrowUp', slower: 'ArrowDown', level: 'Home',
    'zoom-in': null, 'zoom-out': null, spin: null,
    'turn-left': null, 'turn-right': null, 'turn-up': null, 'turn-down': null,
  });
  await expectStatus(program, { pace: 200, paused: false }, 'at the start');
  await program.tap('Space');
  await expectStatus(program, { pace: 200, paused: true }, 'after Space');
  await program.tap('Down');
  await expectStatus(program, { pace: 300, paused: false }, 'after Down');
});

module.exports = { cases };
