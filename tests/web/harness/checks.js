'use strict';
// What the page's cases check in more than one of their files: the texts the
// page shows, how long the program may take to answer, and the checks that a
// key and the button or gesture standing for it are held to alike. Each check
// takes `act`, the input under test, and `holdBy`, what holds the canvas still
// ('mouse' or 'touch').
const assert = require('node:assert/strict');
const { drawnShapes } = require('./picture');
const { sleep } = require('./poll');

const endedText = 'Cubarium has ended. Reload the page to start it again.';
const stoppedText = /^Cubarium stopped on an error: .+\. Reload the page to start it again\.$/;
const paceText = (ms) => `${ms} ms between generations`;

const changeLimit = 5000;

// A fresh seed has about 385 live cells, far apart: hundreds of separate cubes
// on the screen. One generation later most have died, as lone cells do.
const freshSeedShapes = 200;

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

// With the world just paused and held: the picture stands still, a fresh seed
// sown meanwhile stays still, and `resume` sets it going again within
// `limit` ms.
async function holdsThePauseUntilResumed(program, resume, limit) {
  const still = await program.stillPicture();
  assert.ok(still, 'the picture kept changing after the pause while held');
  await sleep(1000);
  assert.ok((await program.grab()).equals(still), 'the paused picture changed');
  await program.tap('Return');
  const reseeded = await program.stillPicture(still);
  assert.ok(reseeded, 'no fresh seed, or it evolved while paused');
  await resume();
  assert.ok(await program.waitForChange(reseeded, limit), 'the world did not resume');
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

// The pace and the pause as the program reports them, once they have taken
// the wanted values.
async function expectStatus(program, wanted, what) {
  const status = await program.waitForStatus((now) => now.pace === paceText(wanted.pace) &&
    now.paused === wanted.paused);
  assert.deepEqual(status, { pace: paceText(wanted.pace), paused: wanted.paused }, what);
}

module.exports = {
  endedText, stoppedText, paceText, changeLimit, freshSeedShapes,
  reseedsThePausedWorld, holdsThePauseUntilResumed, levelsTheTurnedView, larger, smaller, expectStatus,
};
