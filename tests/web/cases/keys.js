'use strict';
// The program's keys on the page, each case in each browser: Space pauses and
// resumes, Return reseeds, Up and Down set the pace, Escape ends the program;
// none of them scrolls the page, and the browser's own keys (page zoom, Tab,
// Enter and Space on a focused button) keep what they do on any page.
const assert = require('node:assert/strict');
const {
  endedText, paceText, reseedsThePausedWorld, expectStatus,
} = require('../harness/checks');
const { onRunningPage } = require('../harness/page');
const { poll, sleep } = require('../harness/poll');

// The pace is 200 ms: the next generation is due at once, give or take a busy
// machine, which may draw a frame only every few hundred milliseconds.
const resumeLimit = 3000;

// Pauses the running world with `pause` while held, and resumes it with
// `resume`. Each resume is of a fresh seed, paused: one always changes in its
// first generation, as lone cells die. A seed left to run may not: a fifth
// stand still or die out within three generations, sooner than a busy
// machine takes a screenshot, and a picture taken after that never changes.
async function pausesAndResumes(program, pause, resume, holdBy) {
  await program.hold(holdBy);
  await pause();
  const paused = await program.grab();
  await program.tap('Return');
  const fresh = await program.stillPicture(paused);
  assert.ok(fresh, 'no fresh seed, or it evolved while paused');
  await resume();
  assert.ok(await program.waitForChange(fresh, resumeLimit), 'the fresh world did not evolve');
  await pause();
  const still = await program.stillPicture();
  assert.ok(still, 'the picture kept changing after the pause while held');
  await sleep(1000);
  assert.ok((await program.grab()).equals(still), 'the paused picture changed');
  await program.tap('Return');
  const reseeded = await program.stillPicture(still);
  assert.ok(reseeded, 'no fresh seed, or it evolved while paused');
  await resume();
  assert.ok(await program.waitForChange(reseeded, resumeLimit), 'the world did not resume');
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
// generations), a second after the last one so that it is another. Leaves
// the world running.
async function generationsAtPace(program, wanted, quiet, limit) {
  const total = { intervals: 0, span: 0 };
  let runs = 0;
  const timeARun = async () => {
    if (runs++ > 0) {
      if (!(await pauseOnFreshSeed(program))) {
        return 'unsown';
      }
      await program.tap('Space');
    }
    const run = await timeGenerations(program, wanted - total.intervals, quiet);
    total.intervals += run.intervals;
    total.span += run.span;
    return total.intervals >= wanted ? 'timed' : 'short';
  };
  await poll(timeARun, (outcome) => outcome !== 'short', limit, 1100);
  return total;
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

const cases = {};

cases['Page.SpacePausesAndResumesWhileHeld'] = (context) => onRunningPage(context, (program) =>
  pausesAndResumes(program, () => program.tap('Space'), () => program.tap('Space'), 'mouse'));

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
function waitForScroll(page, wanted, limit = 3000) {
  return poll(() => page.evaluate(() => window.scrollY), wanted, limit);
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
// It times the program against the clock, and so runs alone (CTest's
// RUN_SERIAL): on a machine busy with other cases, a browser draws its frames
// late and the rates it measures fall.
cases['Page.UpAndDownSetThePaceAndDownAtTheSlowestPauses'].timed = true;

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

module.exports = { cases };
