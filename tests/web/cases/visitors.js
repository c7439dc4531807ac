'use strict';
// The page in the hands of visitors it was not first tested for: wheels of
// other systems, slow drags, large and sideways screens, full screen, a
// visitor who wants the motion stopped, has no pointer or only a finger, and
// forced colours.
const assert = require('node:assert/strict');
const { handOn } = require('../harness/hand');
const { onRunningPage, patience } = require('../harness/page');
const { poll, sleep } = require('../harness/poll');
const { Picture, outlineGrey, outlineMoves } = require('../harness/picture');

const changeLimit = 5000;

const cases = {};

// --- Wheels. Added before the page's scripts: the notches the page hands
// the program, which reach the document as its own wheel events (the
// visitor's own never get past the window).
function recordNotches() {
  const notches = [];
  Object.defineProperty(window, '__cubariumTestNotches', { value: notches });
  document.addEventListener('wheel', (event) => notches.push(Math.sign(event.deltaY)));
}

function notchesSince(program) {
  return program.page.evaluate(() => window.__cubariumTestNotches.splice(0).reduce((sum, n) => sum + n, 0));
}

// A wheel event that automation cannot send as the browser's own: lines.
function wheelLines(program, lines) {
  return program.page.evaluate((deltaY) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new WheelEvent('wheel', {
      deltaY, deltaMode: WheelEvent.DOM_DELTA_LINE, bubbles: true, cancelable: true,
      clientX: box.left + box.width / 2, clientY: box.top + box.height / 2,
    }));
  }, lines);
}

// What each system sends for one click: Chromium on Windows 100 pixels,
// Firefox on Windows about 102, both on Linux 120; Firefox in line mode the
// system's lines per click. Each system starts on a fresh page. A click, one
// back, three clicks coalesced into one event, five single clicks back; then,
// for pixels, a trackpad's stream of 4-pixel events as long as two clicks.
const wheelSystems = [
  { name: '100 px', send: (program, clicks) => program.page.mouse.wheel({ deltaY: clicks * 100 }), click: 100 },
  { name: '102 px', send: (program, clicks) => program.page.mouse.wheel({ deltaY: clicks * 102 }), click: 102 },
  { name: '120 px', send: (program, clicks) => program.page.mouse.wheel({ deltaY: clicks * 120 }), click: 120 },
  { name: '1 line', send: (program, clicks) => wheelLines(program, clicks) },
  { name: '3 lines', send: (program, clicks) => wheelLines(program, clicks * 3) },
  { name: '6 lines', send: (program, clicks) => wheelLines(program, clicks * 6) },
];

cases['Visitors.AWheelClickIsOneNotchOnEverySystem'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  const { x, y } = await program.centre();
  for (const system of wheelSystems) {
    await page.reload({ waitUntil: 'load', timeout: patience.load });
    assert.equal(await program.waitForState((state) => state === 'running', patience.load), 'running');
    await page.mouse.move(x, y);
    const seen = [];
    for (const clicks of [1, -1, 3]) {
      await system.send(program, clicks);
      seen.push(await notchesSince(program));
    }
    for (let click = 0; click < 5; ++click) {
      await system.send(program, -1);
    }
    seen.push(await notchesSince(program));
    if (system.click) {
      const events = Math.ceil((2 * system.click) / 4);
      for (let event = 0; event < events; ++event) {
        await page.mouse.wheel({ deltaY: 4 });
      }
      seen.push(await notchesSince(program));
    }
    assert.deepEqual(seen, system.click ? [1, -1, 3, -5, 2] : [1, -1, 3, -5], `${system.name} a click`);
  }
}, { beforeLoad: recordNotches });

// And the program zooms by it: one 100-pixel click takes the eye from 5 to
// 6 units, the box about a sixth narrower.
cases['Visitors.AHundredPixelClickZoomsTheView'] = (context) => onRunningPage(context, async (program) => {
  const start = await program.holdStillOnFreshWorld();
  assert.ok(start, 'the picture kept changing while paused and held');
  await program.page.mouse.wheel({ deltaY: 100 });
  const after = await program.stillPicture(start, changeLimit);
  assert.ok(after, 'one 100-pixel click changed nothing');
  const ratio = after.boundsOf(outlineGrey).width / start.boundsOf(outlineGrey).width;
  assert.ok(ratio > 0.78 && ratio < 0.9, `one click made the box ${ratio.toFixed(3)} as wide`);
});

// --- Drags. The same drag, 37 px, made in one move and in 1-pixel steps
// from the same point, ends at the same view, whatever the canvas's size and
// whether a mouse or a finger drags; and a move back to the start gives the
// first view back.
const dragScreens = [
  { name: 'At800x600', by: 'mouse', viewport: { width: 800, height: 600 } },
  { name: 'At1280x720', by: 'mouse', viewport: { width: 1280, height: 720 } },
  {
    name: 'ByTouchAt360x740', by: 'touch', viewport: { width: 360, height: 740, hasTouch: true, isMobile: true },
    firefoxPrefs: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
  },
];

for (const screen of dragScreens) {
  cases[`Visitors.ADragTurnsAlikeInStepsAndInOneMove${screen.name}`] = (context) => onRunningPage(context, async (program) => {
    const start = await program.holdStillOnFreshWorld(screen.by);
    assert.ok(start, 'the picture kept changing while paused and held');
    await program.dragBy(37, 0, 1);
    const once = await program.stillPicture(start, changeLimit);
    assert.ok(once, 'the drag did not turn the view');
    await program.dragBy(-37, 0, 1);
    assert.ok(await program.waitForPicture(start, changeLimit), 'the drag back did not give the first view back');
    await program.dragBy(37, 0, 37);
    const stepped = await program.stillPicture(start, changeLimit);
    assert.ok(stepped, 'the drag in 1-pixel steps did not turn the view');
    assert.ok(stepped.equals(once),
      `in one move and in 1-pixel steps the outline differs by ${outlineMoves(once, stepped)} pixels`);
  }, { viewport: screen.viewport, firefoxPrefs: screen.firefoxPrefs });
}

// --- Layout. Where each control and the picture lie, in CSS pixels of the
// window.
function layout(program) {
  return program.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = (element) => element.getBoundingClientRect().toJSON();
    return {
      window: {
        width: window.innerWidth, height: window.innerHeight, rowWidth: document.documentElement.clientWidth,
      },
      ratio: window.devicePixelRatio,
      canvas: box(canvas),
      side: box(document.querySelector('.side')),
      buffer: { width: canvas.width, height: canvas.height },
      shown: [...document.querySelectorAll('button[data-control], #pace')]
        .filter((element) => element.getClientRects().length > 0)
        .map((element) => ({ name: element.dataset.control || element.id, ...box(element) })),
    };
  });
}

function assertAllInView(seen, where) {
  for (const control of seen.shown) {
    assert.ok(control.left >= 0 && control.top >= 0 && control.right <= seen.window.width &&
      control.bottom <= seen.window.height, `${where}: ${control.name} out of view: ${JSON.stringify(control)}`);
  }
}

// The layout once `wanted` takes it, or the last one seen.
async function pictureSettled(program, wanted) {
  return poll(() => layout(program), wanted, patience.settle, 100);
}

// A large window gets the largest 4:3 picture its height and the room
// beside the buttons allow, in whole multiples of 4 px; the buffer follows
// it, its CSS size times the pixel ratio (at most 2), 4:3. A small one,
// sideways, still shows every control.
const windows = [
  { width: 2560, height: 1440 }, { width: 2560, height: 1080 }, { width: 1920, height: 970 },
  { width: 1280, height: 720 }, { width: 800, height: 400 },
];

cases['Visitors.ThePictureGrowsWithTheWindow'] = (context) => onRunningPage(context, async (program) => {
  for (const size of windows) {
    await program.page.setViewport(size);
    // The body's padding and the gap to the buttons are half a rem each.
    const fits = (now) => Math.floor(Math.min(((size.height - 16) * 4) / 3,
      now.window.rowWidth - 24 - now.side.width) / 4) * 4;
    const buffer = (now) => Math.round((now.canvas.width * Math.min(now.ratio, 2)) / 4) * 4;
    // Firefox's layout may land a hair under a whole multiple, and a step
    // of 4 px lower.
    const fitting = (now) => now.canvas.width <= fits(now) && now.canvas.width >= fits(now) - 4;
    const seen = await pictureSettled(program, (now) => now.window.width === size.width &&
      fitting(now) && now.buffer.width === buffer(now));
    const where = `${size.width} x ${size.height}`;
    assert.ok(fitting(seen), `${where}: a picture ${seen.canvas.width} wide where ${fits(seen)} fits`);
    assert.equal(seen.canvas.height, (seen.canvas.width * 3) / 4, `${where}: not 4:3`);
    assert.equal(seen.buffer.width, buffer(seen), `${where}: the buffer's width`);
    assert.equal(seen.buffer.height, (seen.buffer.width * 3) / 4, `${where}: the buffer is not 4:3`);
    assertAllInView(seen, where);
  }
});

// A phone held sideways: every control in view, each a finger's size.
const sideways = [{ width: 844, height: 390 }, { width: 740, height: 340 }, { width: 667, height: 375 }];

cases['Visitors.EveryControlInViewOnAPhoneHeldSideways'] = (context) => onRunningPage(context, async (program) => {
  assert.ok(await program.page.evaluate(() => window.matchMedia('(pointer: coarse)').matches),
    'the browser does not take its pointer for a finger: the case shows nothing');
  for (const size of sideways) {
    await program.page.setViewport({ ...size, hasTouch: true, isMobile: true });
    await sleep(300);
    const seen = await layout(program);
    const where = `${size.width} x ${size.height}`;
    assertAllInView(seen, where);
    for (const control of seen.shown.filter((shown) => shown.name !== 'pace')) {
      assert.ok(control.width >= 44 && control.height >= 44, `${where}: ${JSON.stringify(control)} is under 44 x 44`);
    }
    assert.ok(seen.canvas.width >= 320, `${where}: a picture only ${seen.canvas.width} wide`);
  }
}, {
  viewport: { width: 844, height: 390, hasTouch: true, isMobile: true },
  firefoxPrefs: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
});

// --- Full screen, from its button and the F key, and back: the picture
// and every control in view, the picture the largest 4:3 that fits beside
// the buttons, as high as the screen where the room allows. Escape, the
// browser's own way out, never ends Cubarium there. Firefox's full screen
// needs a visitor's own click or key, which its automation does not give:
// there the hand is a real one on a headed window, whose full screen is what
// the virtual X server gives it.
async function fullScreenLayout(program) {
  const seen = await layout(program);
  return {
    ...seen,
    ...await program.page.evaluate(() => ({
      full: document.fullscreenElement === document.querySelector('.stage'),
      pressed: document.querySelector('button[data-control="full-screen"]').getAttribute('aria-pressed'),
    })),
  };
}

// The width of the largest 4:3 picture that fits: in full screen the screen
// is the stage's, with half a rem between the picture and the buttons;
// otherwise the body's padding and that gap are half a rem each. Firefox's
// layout may land a step of 4 px lower.
function pictureFits(now) {
  const room = now.full ? [now.window.height, now.window.width - 8] : [now.window.height - 16, now.window.rowWidth - 24];
  return Math.floor(Math.min((room[0] * 4) / 3, room[1] - now.side.width) / 4) * 4;
}

function assertPictureFits(now, where) {
  const fits = pictureFits(now);
  assert.ok(now.canvas.width <= fits && now.canvas.width >= fits - 4,
    `${where}: a picture ${now.canvas.width} wide where ${fits} fits`);
  assert.equal(now.canvas.height, (now.canvas.width * 3) / 4, `${where}: not 4:3`);
}

const fullScreens = [
  { name: 'Wide', viewport: { width: 1200, height: 700 } },
  {
    name: 'OnAPhoneHeldSideways', viewport: { width: 844, height: 390, hasTouch: true, isMobile: true },
    firefoxPrefs: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
  },
];

for (const screen of fullScreens) {
  cases[`Visitors.FullScreenShowsThePictureAsLargeAsItFits${screen.name}`] = (context) => onRunningPage(context,
    async (program) => {
      const hand = await handOn(program);
      const toggled = async (press, full) => {
        await press();
        // The layout follows the screen a frame or two after the change.
        const fitting = (now) => now.full === full && now.pressed === String(full) && now.canvas.width <= pictureFits(now) &&
          now.canvas.width >= pictureFits(now) - 4;
        return poll(() => fullScreenLayout(program), fitting, patience.settle, 100);
      };
      const { x, y } = await program.controlAt('full-screen');
      const full = await toggled(() => hand.click(x, y), true);
      assert.equal(full.full, true, 'Full screen did not put the page in full screen');
      assert.equal(full.pressed, 'true', 'Full screen is not pressed in full screen');
      assertPictureFits(full, 'in full screen');
      // A width of whole multiples of 4 px is a height of whole multiples of 3.
      const heightBinds = (full.window.height * 4) / 3 <= full.window.width - 8 - full.side.width;
      assert.ok(!heightBinds || full.canvas.height >= full.window.height - 6,
        `in full screen a picture ${full.canvas.height} high on a screen ${full.window.height} high`);
      assertAllInView(full, 'in full screen');
      const left = await toggled(() => hand.press('f'), false);
      assert.equal(left.full, false, 'F did not leave the full screen');
      assert.equal(left.pressed, 'false', 'Full screen still pressed out of it');
      assert.equal((await toggled(() => hand.press('f'), true)).full, true, 'F did not put the page in full screen');
      await hand.press('Escape');
      await sleep(1000);
      assert.equal(await program.state(), 'running', 'Escape in full screen ended Cubarium');
      if ((await fullScreenLayout(program)).full) {
        await toggled(() => hand.press('f'), false);
      }
      const back = await fullScreenLayout(program);
      assert.equal(back.full, false, 'the page stayed in full screen');
      assertPictureFits(back, 'out of full screen');
    }, { viewport: screen.viewport, firefoxPrefs: screen.firefoxPrefs, headless: context.browser === 'chromium' });
}

// --- Motion.
const spinState = (program) => program.page.evaluate(() => {
  const button = document.querySelector('button[data-control="spin"]');
  return { pressed: button.getAttribute('aria-pressed'), text: button.textContent.trim() };
});
// A toggle keeps its name: only its state tells whether the spin is stopped.
const held = { pressed: 'true', text: 'Stop the spin' };
const spinning = { pressed: 'false', text: 'Stop the spin' };

// Stop the spin holds it as a held button does, until pressed again; with
// Pause the picture stands still, whatever the pointer does over it short of
// a drag (moving, leaving the canvas, a click), and a drag still orbits.
cases['Visitors.StopTheSpinHoldsItUntilPressedAgain'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  await program.tap('Space');
  await program.tap('Return');
  assert.deepEqual(await spinState(program), spinning);
  await program.clickControl('spin');
  assert.deepEqual(await spinState(program), held);
  const still = await program.stillPicture();
  assert.ok(still, 'the picture kept changing while paused with the spin stopped');
  const { x, y } = await program.centre();
  await page.mouse.move(x, y, { steps: 5 });
  await page.mouse.move(x + 80, y + 40, { steps: 8 });
  // Off the canvas, into the page's margin, and back.
  await page.mouse.move(1, 1, { steps: 4 });
  await page.mouse.move(x - 60, y - 30, { steps: 8 });
  await page.mouse.click(x - 60, y - 30);
  await sleep(1000);
  assert.ok((await program.grab()).equals(still), 'the pointer turned the view, or the spin came back');

  await page.mouse.down();
  await page.mouse.move(x + 20, y - 30, { steps: 6 });
  await page.mouse.up();
  const dragged = await program.stillPicture(still, changeLimit);
  assert.ok(dragged, 'the drag did not turn the view, or the spin came back after it');
  await page.mouse.move(x, y, { steps: 6 });
  await sleep(500);
  assert.ok((await program.grab()).equals(dragged), 'the pointer turned the view after the drag');

  await program.clickControl('spin');
  assert.deepEqual(await spinState(program), spinning);
  assert.ok(await program.waitForOutlineMove(dragged, changeLimit), 'the spin did not come back');
});

// A finger's drag with the spin stopped orbits, and lifting it leaves the
// spin stopped.
cases['Visitors.StopTheSpinOutlastsAFinger'] = (context) => onRunningPage(context, async (program) => {
  await program.tap('Space');
  await program.tap('Return');
  await program.tapControl('spin');
  assert.deepEqual(await spinState(program), held);
  const still = await program.stillPicture();
  assert.ok(still, 'the picture kept changing while paused with the spin stopped');
  await program.hold('touch');
  await program.dragBy(40, 20, 4);
  await program.letGo();
  const dragged = await program.stillPicture(still, changeLimit);
  assert.ok(dragged, 'the finger did not turn the view, or the spin came back after it');
  await program.tapControl('spin');
  assert.ok(await program.waitForOutlineMove(dragged, changeLimit), 'the spin did not come back');
}, {
  viewport: { width: 900, height: 700, hasTouch: true, isMobile: true },
  firefoxPrefs: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
});

// Asked for less motion, the page starts with the spin stopped. Chromium is
// told through its automation, and the page loaded again; Firefox by its
// setting.
cases['Visitors.ReducedMotionStartsWithTheSpinStopped'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  if (program.name === 'chromium') {
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.reload({ waitUntil: 'load', timeout: patience.load });
    assert.equal(await program.waitForState((state) => state === 'running', patience.load), 'running');
    assert.ok(await program.waitForFirstFrame(), 'no frame after the reload');
  }
  assert.ok(await page.evaluate(() => window.matchMedia('(prefers-reduced-motion: reduce)').matches),
    'the browser does not ask for less motion: the case shows nothing');
  assert.deepEqual(await spinState(program), held);
  await program.tap('Space');
  assert.ok(await program.stillPicture(), 'the picture kept changing while paused');
  await program.clickControl('spin');
  assert.ok(await program.waitForOutlineMove(await program.grab(), changeLimit), 'Spin did not start the spin');
}, { firefoxPrefs: { 'ui.prefersReducedMotion': 1 } });

// The turn buttons turn the view a step each, the opposite step turns it
// back, and nothing else moves: clicked, and tapped on a phone, where they
// are the way to turn the view without a drag and each a finger's size.
const turnPairs = [['turn-left', 'turn-right'], ['turn-up', 'turn-down']];
const turnHands = [
  { name: 'Clicked', press: (program, name) => program.clickControl(name) },
  {
    name: 'TappedOnAPhone', press: (program, name) => program.tapControl(name),
    viewport: { width: 390, height: 844, hasTouch: true, isMobile: true },
    firefoxPrefs: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 },
  },
];

const turnButtons = (program) => program.page.evaluate(() => [...document.querySelectorAll('.turns button')]
  .map((button) => {
    const box = button.getBoundingClientRect();
    return { name: button.dataset.control, width: box.width, height: box.height, bottom: box.bottom };
  }));

for (const hand of turnHands) {
  cases[`Visitors.TurnButtonsStepTheView${hand.name}`] = (context) => onRunningPage(context, async (program) => {
    if (hand.viewport) {
      for (const button of await turnButtons(program)) {
        assert.ok(button.width >= 44 && button.height >= 44 && button.bottom <= hand.viewport.height,
          `${JSON.stringify(button)}: not a finger's size in view`);
      }
    }
    await program.tap('Space');
    await program.tap('Return');
    await hand.press(program, 'spin');
    const still = await program.stillPicture();
    assert.ok(still, 'the picture kept changing while paused with the spin stopped');
    for (const [there, back] of turnPairs) {
      await hand.press(program, there);
      const turned = await program.stillPicture(still, changeLimit);
      assert.ok(turned && outlineMoves(still, turned) >= 100, `${there} did not turn the view`);
      await hand.press(program, back);
      assert.ok(await program.waitForPicture(still, changeLimit), `${back} did not turn it back`);
    }
    // With the spin going, a step leaves it going.
    await hand.press(program, 'spin');
    await hand.press(program, 'turn-up');
    assert.ok(await program.waitForOutlineMove(await program.grab(), changeLimit), 'a turn stopped the spin');
  }, { viewport: hand.viewport, firefoxPrefs: hand.firefoxPrefs });
}

// From the keyboard alone: Tab reaches Stop the spin and the turns, and
// Enter presses them.
cases['Visitors.TheKeyboardStopsTheSpinAndTurnsTheView'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  await program.tap('Space');
  await program.tap('Return');
  const focusedControl = () => page.evaluate(() => document.activeElement.dataset.control);
  while ((await focusedControl()) !== 'spin') {
    await page.keyboard.press('Tab');
  }
  await page.keyboard.press('Enter');
  assert.deepEqual(await spinState(program), held);
  const still = await program.stillPicture();
  assert.ok(still, 'the picture kept changing while paused with the spin stopped');
  for (const next of ['full-screen', 'turn-left']) {
    await page.keyboard.press('Tab');
    assert.equal(await focusedControl(), next);
  }
  await page.keyboard.press('Enter');
  assert.ok(await program.waitForOutlineMove(still, changeLimit), 'Enter on Turn left did not turn the view');
}, { viewport: { width: 1280, height: 800 } });
cases['Visitors.TheKeyboardStopsTheSpinAndTurnsTheView'].browsers = ['chromium'];
cases['Visitors.TheKeyboardStopsTheSpinAndTurnsTheView'].skipReason =
  'keys sent through WebDriver BiDi press no focused button in Firefox, even on a bare page of two buttons';

// --- Paused, visibly: "Paused" in the status, and a pressed Pause that
// looks pressed in forced colours too, where every button is drawn in the
// system's colours.
const pausedShown = (program) => program.page.evaluate(() => {
  const note = document.getElementById('paused');
  return note.getClientRects().length > 0 ? note.textContent.trim() : null;
});

async function pauseButtonPicture(program) {
  const button = await program.page.$('button[data-control="pause"]');
  const png = await button.screenshot({ type: 'png' });
  await button.dispose();
  return Picture.fromPng(Buffer.from(png));
}

cases['Visitors.PausedShowsInTheStatusAndInForcedColours'] = (context) => onRunningPage(context, async (program) => {
  const { page } = program;
  if (program.name === 'chromium') {
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  }
  assert.ok(await page.evaluate(() => window.matchMedia('(forced-colors: active)').matches),
    'the browser does not force its colours: the case shows nothing');
  assert.equal(await pausedShown(program), null, '"Paused" shown while running');
  // Away from the buttons, so that none is drawn hovered.
  await page.mouse.move(1, 1);
  const running = await pauseButtonPicture(program);
  await program.tap('Space');
  await program.waitForStatus((now) => now.paused);
  assert.equal(await pausedShown(program), 'Paused');
  assert.ok(!(await pauseButtonPicture(program)).equals(running), 'a pressed Pause looks as an unpressed one');
  await program.tap('Space');
  await program.waitForStatus((now) => !now.paused);
  assert.equal(await pausedShown(program), null, '"Paused" shown after the resume');
  assert.ok((await pauseButtonPicture(program)).equals(running), 'Pause let go does not look as before');
}, { firefoxPrefs: { 'browser.display.document_color_use': 2, 'ui.forcedColors': 1 } });

module.exports = { cases };
