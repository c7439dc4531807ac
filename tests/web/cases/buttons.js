'use strict';
// The page's own controls, each case in each browser: every button against its
// key or wheel notch, tapped on a touch screen and sized for a finger there,
// beside the picture with a scrollbar, and named for a screen reader; and a run
// through every input that stays silent and local.
const assert = require('node:assert/strict');
const {
  paceText, changeLimit, freshSeedShapes, reseedsThePausedWorld, levelsTheTurnedView, larger, smaller,
  expectStatus, holdsThePauseUntilResumed,
} = require('../harness/checks');
const { onRunningPage } = require('../harness/page');
const { outlineGrey, drawnShapes } = require('../harness/picture');
const { sleep } = require('../harness/poll');

const cases = {};

async function zooms(program, act, wanted, holdBy) {
  const start = await program.holdStillOnFreshWorld(holdBy);
  assert.ok(start, 'the picture kept changing while paused and held');
  const startBox = start.boundsOf(outlineGrey);
  await act();
  assert.ok(await program.waitForOutlineBox(wanted(startBox), changeLimit),
    'the outline did not take the size the zoom gives');
}

// Each of the page's buttons against its key or wheel notch: the same check,
// with the canvas held by a finger while the mouse clicks the button. The
// keys' own cases judge the generations against the pace; here the buttons
// are held to the state the program reports, which shows that each click
// reached the program as its key.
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
    await holdsThePauseUntilResumed(program, async () => {
      await program.tap('Space');
      await expectStatus(program, { pace: 200, paused: false }, 'Space did not resume');
    }, changeLimit);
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
  assert.deepEqual(program.said(), [], 'the console while running');
  await program.tap('Escape');
  assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'ended');
  assert.deepEqual(program.said(), [], 'the console once ended');
});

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
      'Stop the spin', 'Full screen', 'Turn left', 'Turn right', 'Turn up', 'Turn down']);
    assert.ok(nodes.some((node) => node.role === 'status'), 'no status region');
  }
  const shortcuts = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('button[data-control]')]
    .map((b) => [b.dataset.control, b.getAttribute('aria-keyshortcuts')])));
  assert.deepEqual(shortcuts, {
    reseed: 'Enter', pause: 'Space', faster: 'ArrowUp', slower: 'ArrowDown', level: 'Home',
    'zoom-in': null, 'zoom-out': null, spin: null, 'full-screen': 'F',
    'turn-left': null, 'turn-right': null, 'turn-up': null, 'turn-down': null,
  });
  await expectStatus(program, { pace: 200, paused: false }, 'at the start');
  await program.tap('Space');
  await expectStatus(program, { pace: 200, paused: true }, 'after Space');
  await program.tap('Down');
  await expectStatus(program, { pace: 300, paused: false }, 'after Down');
});

module.exports = { cases };
