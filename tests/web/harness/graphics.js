'use strict';
// What the graphics cases need beyond the page's harness: the screen's pixel
// ratio changed under the running page, the drawing buffer awaited, the
// outline's box in CSS pixels, and the WebGL context taken away and given
// back as a browser does.
const assert = require('node:assert/strict');
const { outlineGrey } = require('./picture');
const { poll } = require('./poll');

// The window as `size` ({ width, height, deviceScaleFactor }), then the
// canvas once its drawing buffer has followed: as many pixels as it covers on
// the screen, 4:3.
async function resizeTo(program, size, limit = 5000) {
  await program.page.setViewport(size);
  const fitted = (shown) => shown.width === Math.round((shown.box.width * size.deviceScaleFactor) / 4) * 4;
  const shown = await poll(() => program.canvas(), fitted, limit);
  assert.ok(fitted(shown), `the buffer stayed ${shown.width} x ${shown.height} for a canvas of ` +
    `${shown.box.width} x ${shown.box.height} at ratio ${size.deviceScaleFactor}`);
  return shown;
}

// The outline's box in CSS pixels, from a picture at `ratio` device pixels
// to the CSS pixel.
function outlineBox(picture, ratio) {
  const box = picture.boundsOf(outlineGrey);
  assert.ok(box, 'no outline in the picture');
  return {
    left: box.left / ratio, top: box.top / ratio, right: box.right / ratio, bottom: box.bottom / ratio,
  };
}

function assertBoxesNear(actual, expected, tolerance, what) {
  for (const side of ['left', 'top', 'right', 'bottom']) {
    assert.ok(Math.abs(actual[side] - expected[side]) <= tolerance,
      `${what}: ${side} at ${actual[side]}, not ${expected[side]} (within ${tolerance})`);
  }
}

// The page's callbacks for a lost and a restored context, counted.
function countGraphicsCallbacks(program) {
  return program.page.evaluate(() => {
    const counts = { lost: 0, restored: 0 };
    window.__cubariumGraphics = counts;
    const module = window.Module;
    for (const [name, key] of [['onGraphicsLost', 'lost'], ['onGraphicsRestored', 'restored']]) {
      const page = module[name];
      module[name] = (...args) => {
        counts[key] += 1;
        return page ? page.apply(module, args) : undefined;
      };
    }
  });
}

function graphicsCallbacks(program) {
  return program.page.evaluate(() => ({ ...window.__cubariumGraphics }));
}

// `what`: 'loseContext' or 'restoreContext', on the page's own context. The
// extension is kept from before the loss: a lost context hands out none.
function loseContext(program, what) {
  return program.page.evaluate((call) => {
    if (!window.__cubariumLoseContext) {
      const gl = document.getElementById('canvas').getContext('webgl');
      window.__cubariumLoseContext = gl.getExtension('WEBGL_lose_context');
    }
    window.__cubariumLoseContext[call]();
  }, what);
}

function contextLost(program) {
  return program.page.evaluate(() => document.getElementById('canvas').getContext('webgl').isContextLost());
}

module.exports = {
  resizeTo, outlineBox, assertBoxesNear, countGraphicsCallbacks, graphicsCallbacks, loseContext, contextLost,
};
