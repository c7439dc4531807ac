'use strict';
// The page's states besides running, each case in each browser: loading on a
// slow network, a browser without WebGL or WebAssembly SIMD, a host that lost
// a file, a program error, the end, graphics taken away; what the page says in
// each, in view on any window.
const assert = require('node:assert/strict');
const { endedText, stoppedText } = require('../harness/checks');
const { loseContext } = require('../harness/graphics');
const { onPage, onRunningPage, patience } = require('../harness/page');
const { Picture } = require('../harness/picture');
const { poll, sleep } = require('../harness/poll');

const noWebglText = 'Cubarium needs WebGL, which this browser does not offer or has turned off.';
const loadFailedText = /^Cubarium could not be loaded: .+\. Reload the page to try again\.$/;

const cases = {};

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
  const said = await poll(async () => await program.message() || '', (text) => lostForGoodText.test(text), 5000);
  assert.match(said, lostForGoodText);
  assert.equal(await reloadShown(), true, 'no reload offered');
}, { viewport: { width: 1280, height: 720 } });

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
  await poll(async () => {
    const now = await look();
    if (now.state === 'loading') {
      seen.push(now);
    }
    return now.state;
  }, (state) => state !== 'loading', patience.load);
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

module.exports = { cases };
