'use strict';
// The page's drawing buffer and its WebGL context, each case in each
// browser: a buffer as sharp as the screen whatever its pixel ratio, a drag
// that turns the view as far at any ratio, a context that the browser takes
// away and gives back, a shader that does not build, and a still picture
// that is not drawn again.
const assert = require('node:assert/strict');
const {
  resizeTo, outlineBox, assertBoxesNear, countGraphicsCallbacks, graphicsCallbacks, loseContext, contextLost,
} = require('../harness/graphics');
const { onPage, patience } = require('../harness/page');
const { stoppedText } = require('../harness/checks');
const { poll, sleep } = require('../harness/poll');

const cases = {};
// A picture about 1024 px wide, whose middle, where the canvas is held, stays
// on it in the smaller window too.
const wide = { width: 1250, height: 1000 };

// A line drawn one device pixel wide lands within a pixel of where it would at
// the other ratio, and a pixel at ratio 2 is half a CSS pixel.
const sameBox = 1.5;

// Held and paused, the picture stands still; each window size in turn, the
// buffer is as large as the canvas on the screen and the picture fills it: the
// outline scales with the canvas and keeps its place.
cases['Graphics.BufferFollowsTheScreenAtRatio1And2AndAfterAResize'] = (context) =>
  onPage(context, async (program) => {
    await program.expectFirstFrame();
    const still = await program.holdStillOnFreshWorld();
    assert.ok(still, 'the picture kept changing while paused and held');
    const first = await program.canvas();
    assert.deepEqual([first.width, first.height], [first.box.width, (first.box.width * 3) / 4],
      'the buffer at ratio 1');
    const reference = outlineBox(still, 1);
    for (const size of [{ ...wide, deviceScaleFactor: 2 }, { width: 800, height: 500, deviceScaleFactor: 2 },
      { width: 800, height: 500, deviceScaleFactor: 1 }]) {
      const what = `${size.width} x ${size.height} at ratio ${size.deviceScaleFactor}`;
      const shown = await resizeTo(program, size);
      const expectedWidth = Math.round((shown.box.width * size.deviceScaleFactor) / 4) * 4;
      assert.deepEqual([shown.width, shown.height], [expectedWidth, (expectedWidth / 4) * 3],
        `${what}: the buffer for a canvas of ${shown.box.width} x ${shown.box.height}`);
      const picture = await program.stillPicture();
      assert.ok(picture, `${what}: the picture kept changing`);
      assert.equal(picture.width, Math.round(shown.box.width * size.deviceScaleFactor), `${what}: the screenshot`);
      const scale = shown.box.width / first.box.width;
      const expected = Object.fromEntries(Object.entries(reference).map(([side, at]) => [side, at * scale]));
      assertBoxesNear(outlineBox(picture, size.deviceScaleFactor), expected, 1 + 2 * scale, what);
    }
  }, { viewport: { ...wide, deviceScaleFactor: 1 } });

// The same drag, made once at ratio 1 and, after dragging back, once at ratio
// 2, leaves the same view: the program sees the same window either way.
cases['Graphics.DragTurnsTheViewAlikeAtEitherRatio'] = (context) =>
  onPage(context, async (program) => {
    await program.expectFirstFrame();
    const start = await program.holdStillOnFreshWorld();
    assert.ok(start, 'the picture kept changing while paused and held');
    const { box } = await program.canvas();
    const [dx, dy] = [box.width / 4, box.height / 6];
    const startBox = outlineBox(start, 1);

    await program.dragBy(dx, dy, 10);
    const turned = await program.stillPicture(start);
    assert.ok(turned, 'the drag did not turn the view');
    const turnedBox = outlineBox(turned, 1);
    await program.dragBy(-dx, -dy, 10);
    assert.ok(await program.waitForPicture(start, 5000), 'dragging back did not bring the first view back');

    await resizeTo(program, { ...wide, deviceScaleFactor: 2 });
    const startAt2 = await program.stillPicture();
    assert.ok(startAt2, 'the picture kept changing at ratio 2');
    assertBoxesNear(outlineBox(startAt2, 2), startBox, sameBox, 'the first view at ratio 2');
    await program.dragBy(dx, dy, 10);
    const turnedAt2 = await program.stillPicture(startAt2);
    assert.ok(turnedAt2, 'the drag did not turn the view at ratio 2');
    assertBoxesNear(outlineBox(turnedAt2, 2), turnedBox, sameBox, 'the turned view at ratio 2');
    await program.letGo();
  }, { viewport: { ...wide, deviceScaleFactor: 1 } });

// Counts the WebGL calls that draw into the canvas, clears among them.
function countDrawingCalls() {
  const counts = { calls: 0 };
  Object.defineProperty(window, '__cubariumTestDrawingCalls', { value: counts });
  const proto = WebGLRenderingContext.prototype;
  for (const name of ['clear', 'drawArrays', 'drawElements']) {
    const call = proto[name];
    proto[name] = function countedCall(...args) {
      counts.calls += 1;
      return call.apply(this, args);
    };
  }
}

const drawingCalls = (program) => program.page.evaluate(() => window.__cubariumTestDrawingCalls.calls);

// The program's frames over a second: how many started, and how many of
// them drew, with the WebGL calls that drew.
async function aSecondOfFrames(program) {
  const from = (await program.frames()).length;
  const callsBefore = await drawingCalls(program);
  await sleep(1000);
  const frames = await program.framesSince(from);
  return {
    started: frames.length,
    drawn: frames.filter(([, end]) => end !== null).length,
    calls: (await drawingCalls(program)) - callsBefore,
  };
}

// Paused with the spin held, each frame would repeat the picture on the
// screen: the program's frames go on, but the page makes no WebGL call that
// draws, and the browser goes on showing the picture. A notch of the wheel
// changes it: the frames draw again, the picture moves, and once it stands
// still the drawing stops again.
cases['Graphics.AStillPictureIsNotDrawnAgain'] = (context) =>
  onPage(context, async (program) => {
    await program.expectFirstFrame();
    const running = await aSecondOfFrames(program);
    assert.ok(running.drawn >= 15 && running.calls >= running.drawn * 2,
      `running, ${running.drawn} frames drew with ${running.calls} calls in a second`);
    const still = await program.holdStillOnFreshWorld();
    assert.ok(still, 'the picture kept changing while paused and held');
    const standing = await aSecondOfFrames(program);
    assert.ok(standing.started >= 15, `only ${standing.started} frames in a second: the program stalled`);
    assert.deepEqual([standing.drawn, standing.calls], [0, 0], 'frames drawn, and WebGL calls, while still');
    assert.ok((await program.grab()).equals(still), 'the picture did not stay');

    const framesBefore = (await program.frames()).length;
    await program.wheel('up');
    const zoomed = await program.waitForChange(still, patience.settle);
    assert.ok(zoomed, 'the wheel did not change the picture');
    const drawn = (await program.framesSince(framesBefore)).filter(([, end]) => end !== null);
    assert.ok(drawn.length >= 1, 'no frame drew after the wheel');
    const settled = await program.stillPicture(still);
    assert.ok(settled, 'the zoomed picture did not stand still');
    const standingAgain = await aSecondOfFrames(program);
    assert.deepEqual([standingAgain.drawn, standingAgain.calls], [0, 0], 'frames drawn once the zoom stood still');
    assert.ok((await program.grab()).equals(settled), 'the zoomed picture did not stay');
    await program.letGo();
  }, { beforeLoad: countDrawingCalls });

// Marks the WebGL clears made inside the page's animation-frame callbacks,
// each callback with its own number.
function markAnimationFrames() {
  const clears = [];
  Object.defineProperty(window, '__cubariumTestClears', { value: clears });
  let current = null;
  let callbacks = 0;
  const request = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => request.call(window, (time) => {
    current = ++callbacks;
    try {
      callback(time);
    } finally {
      current = null;
    }
  });
  const { clear } = WebGLRenderingContext.prototype;
  WebGLRenderingContext.prototype.clear = function markedClear(mask) {
    clears.push(current);
    return clear.call(this, mask);
  };
}

// Every frame the page draws after the first (drawn as the program starts)
// starts in an animation frame, one a callback: the browser shows each of
// them, at the screen's pace. A frame drawn from a timer lands on whichever
// refresh comes next, and two drawn in one callback show only the second.
cases['Graphics.EachFrameIsDrawnInAnAnimationFrameOfItsOwn'] = (context) =>
  onPage(context, async (program) => {
    await program.expectFirstFrame();
    await sleep(2000);
    const clears = await program.page.evaluate(() => window.__cubariumTestClears.slice(1));
    assert.ok(clears.length >= 30, `only ${clears.length} frames drawn in two seconds`);
    const outside = clears.filter((callback) => callback === null).length;
    assert.equal(outside, 0, `${outside} of ${clears.length} frames drawn outside an animation frame`);
    const shared = clears.length - new Set(clears).size;
    assert.equal(shared, 0, `${shared} frames drawn in an animation frame that had drawn one already`);
  }, { beforeLoad: markAnimationFrames });

// Whether the page's callback for `what` ('lost' or 'restored') has been
// called once, within `limit` ms.
async function heardOnce(program, what, limit) {
  return (await poll(() => graphicsCallbacks(program), (now) => now[what] === 1, limit))[what] === 1;
}

// Taken away, the context draws nothing and the page hears of it; given back,
// the next frames show the same held, paused picture, drawn with the same
// depth test and blending.
cases['Graphics.LostAndRestoredKeepsThePicture'] = (context) =>
  onPage(context, async (program) => {
    await program.expectFirstFrame();
    const before = await program.holdStillOnFreshWorld();
    assert.ok(before, 'the picture kept changing while paused and held');
    await countGraphicsCallbacks(program);

    await loseContext(program, 'loseContext');
    assert.ok(await heardOnce(program, 'lost', 5000), 'the page did not hear of the loss');
    assert.ok(await contextLost(program));
    const framesWhileLost = (await program.frames()).length;
    await sleep(600);
    assert.equal((await program.frames()).length, framesWhileLost, 'frames were drawn while lost');

    await loseContext(program, 'restoreContext');
    // The browser gives a context back as it gives the first one: on a busy
    // machine, that takes as long.
    assert.ok(await heardOnce(program, 'restored', patience.firstFrame), 'the page did not hear of the return');
    assert.ok(await program.waitForPicture(before, patience.settle), 'the picture after the return differs');
    assert.deepEqual(await graphicsCallbacks(program), { lost: 1, restored: 1 });
  });

// Taken away and given back before the program's next frame: the context
// the layer then draws into is a new, empty one. The layer makes its
// objects again all the same, the page hears of both, and the held, paused
// picture comes back. The page is hidden meanwhile, behind another tab: the
// browser gives it no animation frame, so no frame of the program comes
// between the loss and the return.
cases['Graphics.LostAndRestoredBetweenTwoFramesKeepsThePicture'] = (context) =>
  onPage(context, async (program) => {
    await program.expectFirstFrame();
    const before = await program.holdStillOnFreshWorld();
    assert.ok(before, 'the picture kept changing while paused and held');
    await countGraphicsCallbacks(program);
    const other = await program.page.browser().newPage();
    await other.bringToFront();
    await program.page.evaluate(() => new Promise((resolve) => {
      const canvas = document.getElementById('canvas');
      const extension = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      // A context is given back only once its loss has been handled.
      canvas.addEventListener('webglcontextlost', () => setTimeout(() => extension.restoreContext(), 0),
        { once: true });
      canvas.addEventListener('webglcontextrestored', () => resolve(), { once: true });
      extension.loseContext();
    }));
    await program.page.bringToFront();
    await other.close();
    assert.ok(await heardOnce(program, 'restored', patience.firstFrame), 'the page did not hear of the return');
    assert.deepEqual(await graphicsCallbacks(program), { lost: 1, restored: 1 });
    assert.ok(await program.waitForPicture(before, patience.settle), 'the picture after the return differs');
  });

// The browser's shader compiler and linker are made to refuse the layer's
// shaders, each way in turn: the page says that the program stopped, and why.
const brokenShaders = {
  Compile: /the graphics' fragment shader did not compile/,
  Link: /the graphics' shader program did not link/,
};
for (const [how, said] of Object.entries(brokenShaders)) {
  cases[`Graphics.AShaderThatDoesNotBuildSaysSo${how}`] = (context) =>
    onPage(context, async (program) => {
      assert.equal(await program.waitForState((state) => state !== 'running', 5000), 'failed');
      const text = await program.message();
      assert.match(text, stoppedText);
      assert.match(text, said);
    }, {
      beforeLoad: how === 'Compile'
        ? () => {
          const proto = WebGLRenderingContext.prototype;
          const { shaderSource } = proto;
          proto.shaderSource = function brokenSource(shader, source) {
            const fragment = this.getShaderParameter(shader, this.SHADER_TYPE) === this.FRAGMENT_SHADER;
            shaderSource.call(this, shader, fragment ? source + '\nnot a shader;' : source);
          };
        }
        : () => {
          // A varying the vertex shader never writes: each compiles, the two do not link.
          const proto = WebGLRenderingContext.prototype;
          const { shaderSource } = proto;
          proto.shaderSource = function unlinkableSource(shader, source) {
            const fragment = this.getShaderParameter(shader, this.SHADER_TYPE) === this.FRAGMENT_SHADER;
            shaderSource.call(this, shader, fragment ? source.replace(/shade\b/g, 'unwritten') : source);
          };
        },
    });
}

module.exports = { cases };
