'use strict';
// The program's keys on the page, each case in each browser: Space pauses and
// resumes, Return reseeds, Up and Down set the pace, Escape ends the program;
// none of them scrolls the page, and the browser's own keys (page zoom, Tab,
// Enter and Space on a focused button) keep what they do on any page.
const assert = require('node:assert/strict');
const {
  endedText, paceText, reseedsThePausedWorld, holdsThePauseUntilResumed, expectStatus,
} = require('../harness/checks');
const { onRunningPage } = require('../harness/page');
const { PaceJudge, judgedEnough } = require('../harness/pace');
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
  // The seed is the time in whole seconds: a busy machine may pause the
  // world before its first generation, within the second it was seeded in,
  // and a reseed then would sow the paused pattern again.
  await sleep(1100);
  await program.tap('Return');
  const fresh = await program.stillPicture(paused);
  assert.ok(fresh, 'no fresh seed, or it evolved while paused');
  await resume();
  assert.ok(await program.waitForChange(fresh, resumeLimit), 'the fresh world did not evolve');
  await pause();
  await holdsThePauseUntilResumed(program, resume, resumeLimit);
}

// Judges the frames from the `from`-th on at `pace` (the pacing rule,
// harness/pace.js, on the page's records) until the world stands still; the
// judge of the run.
async function judgeARun(program, pace, from, enough) {
  const judge = new PaceJudge(pace);
  let next = from;
  while (!judge.over() && !enough(judge)) {
    await sleep(100);
    const frames = await program.framesSince(next);
    next += frames.length;
    for (const frame of frames) {
      const fault = judge.see(frame[3], frame[4]);
      assert.equal(fault, null, fault);
      if (judge.over() || enough(judge)) {
        break;
      }
    }
  }
  return judge;
}

// Pauses the running world and sows a new seed, with the canvas held; the
// result is its standing picture.
async function pauseOnFreshSeed(program) {
  await program.tap('Space');
  const stopped = await program.grab();
  await program.tap('Return');
  return program.stillPicture(stopped);
}

// Judges the running world at `pace` from the `from`-th frame until
// `wanted` intervals between generations have been judged, and frames have
// told the pace from its neighbours; each time the world stands still, a
// quarter of seeds do within three generations, on a new seed. Leaves the
// world running.
async function generationsAtPace(program, pace, wanted, from, limit = 40000) {
  const total = { intervals: 0, notSlower: 0, notFaster: 0 };
  const enough = (judge) => judgedEnough(pace, wanted, {
    intervals: total.intervals + judge.intervals,
    notSlower: total.notSlower + judge.notSlower,
    notFaster: total.notFaster + judge.notFaster,
  });
  const deadline = Date.now() + limit;
  let start = from;
  for (;;) {
    const judge = await judgeARun(program, pace, start, enough);
    const done = enough(judge);
    total.intervals += judge.intervals;
    total.notSlower += judge.notSlower;
    total.notFaster += judge.notFaster;
    if (done || Date.now() >= deadline) {
      break;
    }
    assert.ok(await pauseOnFreshSeed(program), 'no fresh seed');
    start = (await program.frames()).length;
    await program.tap('Space');
  }
  assert.ok(total.intervals >= wanted, `${total.intervals} intervals judged at ${pace} ms: the world stood still`);
  assert.ok(total.notSlower > 0, `no generation came sooner than ${pace + 100} ms after the previous one`);
  assert.ok(pace === 100 || total.notFaster > 0, `no frame ${pace - 100} ms or more after a generation came ` +
    'without one: the frames were too far apart to tell the pace from a faster one');
}

// The frames from the `from`-th on once `wanted` takes them.
const framesFrom = (program, from, wanted) => poll(() => program.framesSince(from), wanted, 20000);

// The place of the first frame among `frames` whose cells differ from the
// frame before, or -1.
const firstChange = (frames) => frames.findIndex((frame, at) => at > 0 && frame[4] !== frames[at - 1][4]);

// The usual pace, 200 ms, then 100 ms after `faster` (which also resumes),
// each on a fresh world held still: at 100 ms the generations come at the
// first frame 100 ms after the previous, where at 200 ms none comes before
// 200 ms.
async function speedsUp(program, faster, holdBy) {
  assert.ok(await program.holdStillOnFreshWorld(holdBy), 'the picture kept changing while paused and held');
  await expectStatus(program, { pace: 200, paused: true }, 'the world was not paused at 200 ms');
  let from = (await program.frames()).length;
  await program.tap('Space');
  await expectStatus(program, { pace: 200, paused: false }, 'Space did not resume');
  await generationsAtPace(program, 200, 8, from);
  assert.ok(await pauseOnFreshSeed(program), 'no fresh seed');
  from = (await program.frames()).length;
  await faster();
  await expectStatus(program, { pace: 100, paused: false }, 'not faster');
  await generationsAtPace(program, 100, 8, from);
}

// On a world paused on a fresh seed and held: `steps` steps slower reach
// 1000 ms, just under one generation a second (the first step also resumes);
// one more pauses instead. While paused, the interval goes on restarting at
// the pace, so a fresh seed, which always changes in its first generation,
// stays still through the first frame a whole pace after it was sown; after
// Space it changes by the first frame a pace after the resume.
async function slowsDownThenPauses(program, slower, steps) {
  for (let step = 0; step < steps; ++step) {
    await slower();
    await sleep(50);
  }
  await expectStatus(program, { pace: 1000, paused: false }, `${steps} steps slower`);
  await generationsAtPace(program, 1000, 3, (await program.frames()).length);

  await slower();
  await expectStatus(program, { pace: 1000, paused: true }, 'the slowest step on did not pause');
  const sown = (await program.frames()).length - 1;
  await program.tap('Return');
  const paused = await framesFrom(program, sown, (frames) => {
    const at = firstChange(frames);
    return at >= 0 && frames[frames.length - 1][3] >= frames[at][3] + 1000;
  });
  const reseed = firstChange(paused);
  assert.ok(reseed >= 0, 'Return sowed no fresh seed');
  assert.equal(firstChange(paused.slice(reseed)), -1, 'the fresh seed evolved: the slowest step on did not pause');

  const resumed = (await program.frames()).length - 1;
  await program.tap('Space');
  await expectStatus(program, { pace: 1000, paused: false }, 'Space did not resume the paused world');
  const by = (await program.frames()).at(-1)[3] + 1000;
  const after = await framesFrom(program, resumed, (frames) => frames[frames.length - 1][3] >= by);
  const due = after.findIndex((frame) => frame[3] >= by);
  assert.ok(due >= 0, 'the page stopped drawing frames');
  assert.ok(firstChange(after.slice(0, due + 1)) >= 0, 'no generation within a pace of the resume');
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
  const controls = ['reseed', 'pause', 'faster', 'slower', 'level', 'zoom-in', 'zoom-out', 'spin', 'full-screen',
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
