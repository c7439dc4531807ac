'use strict';
// The mouse and the touch screen on the canvas, each case in each browser: a
// drag or a finger turns the view and Home levels it back, the wheel and a
// pinch zoom, and what holds the canvas holds the spin.
const assert = require('node:assert/strict');
const { changeLimit, levelsTheTurnedView, larger, smaller } = require('../harness/checks');
const { onRunningPage } = require('../harness/page');
const { outlineGrey } = require('../harness/picture');
const { sleep } = require('../harness/poll');

const cases = {};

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

module.exports = { cases };
