'use strict';
// What the running page shows, each case in each browser: its title and its
// canvas's size, the scene on black, the spin, the pause, the frames at the
// program's floor, and all of it under a strict content security policy.
const assert = require('node:assert/strict');
const { changeLimit } = require('../harness/checks');
const { onRunningPage } = require('../harness/page');
const { sceneFault } = require('../harness/picture');
const { sleep } = require('../harness/poll');

const caption = 'Cubarium v2 - By Vurn';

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

// The 30 ms floor caps the frames at 33.3 a second. How close to it the page
// comes is the machine's speed, which bench/measure-pace.sh reports.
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

module.exports = { cases };
