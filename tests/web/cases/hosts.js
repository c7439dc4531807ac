'use strict';
// The page on the hosts it meets: whatever a host does to the files on the
// way (compressed or not, with a length or not), embedded in another site's
// page, left and come back to, and opened from the disk.
const assert = require('node:assert/strict');
const { handOn } = require('../harness/hand');
const { onPage, patience } = require('../harness/page');
const { poll, sleep } = require('../harness/poll');
const { serveSite, servePages } = require('../harness/server');
const { waitForWorker } = require('../harness/offline');

async function runs(program, what) {
  const state = await program.waitForState((now) => now !== 'loading', patience.load);
  assert.equal(state, 'running', `${what}: the page's state; it says: ${await program.message()}`);
  assert.ok(await program.waitForFirstFrame(), `${what}: no frame with the outline on the canvas`);
}

const cases = {};

// --- Compressing hosts. Every file goes compressed or not, its end marked by
// its length (the compressed bytes'), by chunks, or by the connection's end.
const deliveries = [
  ['identity', 'length'], ['identity', 'chunked'], ['identity', 'close'],
  ['gzip', 'length'], ['gzip', 'chunked'], ['gzip', 'close'],
  ['br', 'length'], ['br', 'chunked'],
];
const named = { identity: 'Uncompressed', gzip: 'Gzipped', br: 'Brotli', length: 'WithItsLength',
  chunked: 'Chunked', close: 'ToTheConnectionsEnd' };

for (const [encoding, transfer] of deliveries) {
  cases[`Hosts.Loads${named[encoding]}${named[transfer]}`] = async (context) => {
    const site = await serveSite(context.siteDir, { encoding, transfer });
    await onPage(context, async (program) => {
      await runs(program, `${encoding}, ${transfer}`);
      const wasm = site.served.find((file) => file.name === 'cubarium.wasm');
      assert.ok(wasm, 'cubarium.wasm was not asked for');
      // A host sends only what the browser takes.
      assert.ok(encoding === 'identity' || wasm.accepted.split(/\s*,\s*/).includes(encoding),
        `the browser does not accept ${encoding}: ${wasm.accepted}`);
    }, { site });
  };
}

// Where the host gives no count of the bytes the page receives, the bar
// says that the page loads and gives no figure, until the program runs.
const uncounted = [['gzip', 'length'], ['identity', 'chunked']];
for (const [encoding, transfer] of uncounted) {
  cases[`Hosts.ProgressHasNoFigureWhen${named[encoding]}${named[transfer]}`] = async (context) => {
    const site = await serveSite(context.siteDir, { encoding, transfer, slow: ['cubarium.wasm'] });
    await onPage(context, async (program) => {
      const look = () => program.page.evaluate(() => {
        const progress = document.getElementById('progress');
        return {
          state: document.body.dataset.state,
          shown: !progress.hidden && progress.offsetParent !== null,
          figure: progress.position === -1 ? null : progress.value,
        };
      });
      const seen = [];
      const watch = async () => {
        const now = await look();
        if (now.state === 'loading') {
          seen.push(now);
        }
        return now;
      };
      await poll(watch, (now) => now.state !== 'loading', patience.load);
      assert.ok(seen.length >= 3, `the page was seen loading only ${seen.length} times`);
      assert.deepEqual(seen.filter((now) => !now.shown || now.figure !== null), [],
        'a figure, or no bar, while loading');
      await runs(program, `${encoding}, ${transfer}`);
    }, { site, started: false });
  };
}

// A download that stops half way: about 10 s on, the page says it has
// stalled and offers to try again, which fetches the program anew and runs
// it; with a count of the bytes or without.
const stalledText = 'The download of Cubarium has stalled: nothing has come in for 10 seconds.';
for (const encoding of ['identity', 'br']) {
  cases[`Hosts.AStalledDownloadOffersToTryAgain${named[encoding]}`] = async (context) => {
    const site = await serveSite(context.siteDir, { encoding, stall: ['cubarium.wasm'] });
    await onPage(context, async (program) => {
      assert.equal(await program.state(), 'stalled', `the page's state; it says: ${await program.message()}`);
      assert.equal(await program.message(), stalledText);
      const retry = await program.page.$('#retry');
      const box = await retry.boundingBox();
      assert.ok(box, 'no Try again shown');
      const asked = () => site.served.filter((file) => file.name === 'cubarium.wasm').length;
      assert.equal(asked(), 1, 'cubarium.wasm asked for before Try again');
      await program.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await runs(program, 'tried again');
      assert.ok(asked() >= 2, 'cubarium.wasm was not asked for again');
    }, { site });
  };
}

// The service worker keeps what a compressing host sent, decoded, and the
// page runs from it: reloaded, and with the host out of reach.
cases['Hosts.RunsOfflineAfterACompressingHost'] = async (context) => {
  const site = await serveSite(context.siteDir, { encoding: 'br', transfer: 'length' });
  await onPage(context, async (program) => {
    await runs(program, 'the first visit');
    await waitForWorker(program.page);
    const reload = async (what) => {
      await program.page.reload({ waitUntil: 'load', timeout: patience.load });
      await runs(program, what);
    };
    await reload('the reload');
    site.setOnline(false);
    await reload('the reload with no network');
  }, { site });
};

// Opened from the disk, the page says that it must be served, and how,
// instead of offering a reload that cannot help; it asks for no program.
const notServedText = 'Cubarium must be served over HTTP: browsers do not load its program from a file on the ' +
  'disk. Serve this folder with any static web server (from Cubarium\'s source, scripts/run-web.sh builds ' +
  'the page and serves it), and open the address the server gives.';

cases['Hosts.SaysItMustBeServedWhenOpenedFromTheDisk'] = (context) => onPage(context, async (program) => {
  assert.equal(await program.state(), 'not-served');
  assert.equal(await program.message(), notServedText);
  const shown = await program.page.evaluate(() => ({
    reload: document.getElementById('reload').offsetParent !== null,
    progress: document.getElementById('progress').offsetParent !== null,
    enabled: [...document.querySelectorAll('button[data-control]')].filter((button) => !button.disabled).length,
  }));
  assert.deepEqual(shown, { reload: false, progress: false, enabled: 0 }, 'what the page offers');
  assert.deepEqual(program.requests.filter((url) => /cubarium\.(js|wasm)$/.test(url)), [],
    'the page asked for the program');
  assert.deepEqual(program.said(), [`error: ${notServedText}`], 'the page\'s console line');
}, { fromDisk: true });

// --- Back and forward.

// Added before the page's scripts: the triangle corners of the last frame
// drawn, which tell one world from another, and whether the page was last
// shown from the browser's back/forward cache.
function recordWorldAndShow() {
  const proto = WebGLRenderingContext.prototype;
  const { clear, drawElements } = proto;
  let corners = 0;
  proto.clear = function countedClear(mask) {
    window.cubariumCorners = corners;
    corners = 0;
    return clear.call(this, mask);
  };
  proto.drawElements = function countedDrawElements(mode, count, type, offset) {
    corners += mode === this.TRIANGLES ? count : 0;
    return drawElements.call(this, mode, count, type, offset);
  };
  window.addEventListener('pageshow', (event) => {
    window.cubariumShownFromCache = event.persisted;
  });
}

// Another site's page to go to. Its own site, so that the browser may keep
// the page left behind in a browsing context of its own.
const awayPage = '<!DOCTYPE html><html lang="en"><title>Elsewhere</title><link rel="icon" href="data:,">' +
  '<p>Another site.</p></html>';

// The page left for another site and come back to with Back is the same
// page: the same world, paused, at the pace it was set to, and it goes on
// running. The host lets the browser keep it: it sends no-cache rather than
// no-store, which keeps a page out of the cache.
cases['Hosts.BackReturnsToTheRunningWorld'] = async (context) => {
  const site = await serveSite(context.siteDir, { cache: 'no-cache' });
  const away = await servePages({ 'away.html': awayPage }, { address: '127.0.0.2' });
  await onPage(context, async (program) => {
    const { page } = program;
    await runs(program, 'the first visit');
    await program.tap('Down');
    await program.tap('Down');
    await program.tap('Space');
    const set = { pace: '400 ms between generations', paused: true };
    assert.deepEqual(await program.waitForStatus((now) => now.paused && now.pace === set.pace), set,
      'the status before leaving');
    await sleep(500);
    const world = await page.evaluate(() => {
      window.cubariumVisit = 'the first';
      return window.cubariumCorners;
    });
    assert.ok(world > 0, 'no cubes drawn');
    await page.goto(`${away.origin}/away.html`, { waitUntil: 'load', timeout: patience.load });
    // Firefox's automation waits for a load that a page shown from the
    // cache never has: the page goes back by itself.
    await page.evaluate(() => setTimeout(() => window.history.back(), 0));
    // The document is replaced on the way: what cannot be read yet is not back.
    const where = () => page.evaluate(() => (document.body ? window.location.origin : null)).catch(() => null);
    assert.equal(await poll(where, (origin) => origin === site.origin, patience.load), site.origin,
      'the page Back went to');
    await runs(program, 'back');
    const back = await page.evaluate(() => ({
      visit: window.cubariumVisit, fromCache: window.cubariumShownFromCache,
    }));
    assert.deepEqual(back, { visit: 'the first', fromCache: true }, 'the page Back shows');
    assert.deepEqual(await program.status(), set, 'the status after Back');
    await sleep(500);
    assert.equal(await page.evaluate(() => window.cubariumCorners), world, 'the world after Back');
    await program.tap('Space');
    assert.equal((await program.waitForStatus((now) => !now.paused)).paused, false, 'no resume after Back');
  }, { site, others: [away], beforeLoad: recordWorldAndShow });
};

// --- Embedded in another site's page: an article, longer than the window,
// with the page in an iframe half way down, sandboxed by `sandbox` if given.
function embeddingArticle(src, sandbox) {
  const paragraph = '<p>Another site\'s article, long enough to scroll a good way either side of the frame.</p>';
  const sandboxed = sandbox === undefined ? '' : ` sandbox="${sandbox}"`;
  return `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>An article</title>
<link rel="icon" href="data:,">
<style>body { margin: 0 } p { margin: 0; height: 700px } iframe { border: 0; display: block }</style></head>
<body><article><h1>An article</h1>${paragraph}
<iframe src="${src}"${sandboxed} width="800" height="600" title="Cubarium"></iframe>
${paragraph}${paragraph}</article></body></html>`;
}

// The page in the article's frame, once it has left its loading state, and
// the article scrolled to show it; held to the rules of every run like any
// page, the article's site being one the case visits. The window fits a
// headed browser on the virtual X server's screen.
const embeddingViewport = { width: 1100, height: 800 };

async function onEmbedded(context, body, { headless, sandbox, beforeLoad } = {}) {
  const site = await serveSite(context.siteDir);
  const outer = await servePages({ 'article.html': embeddingArticle(`${site.origin}/`, sandbox) },
    { address: '127.0.0.2' });
  await onPage(context, async (program) => {
    await program.page.evaluate(() => window.scrollTo(0, 500));
    await body(program);
  }, {
    site, others: [outer], url: `${outer.origin}/article.html`, framed: true, headless, viewport: embeddingViewport,
    beforeLoad,
  });
}

// The middle of an element of the frame, on the article's viewport.
async function middleOf(frame, selector) {
  const element = await frame.$(selector);
  const box = await element.boundingBox();
  await element.dispose();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Waits until the embedded page's status is `wanted`.
async function expectStatus(program, wanted, what) {
  const pace = `${wanted.pace} ms between generations`;
  const now = await program.waitForStatus((status) => status.pace === pace && status.paused === wanted.paused);
  assert.deepEqual(now, { pace, paused: wanted.paused }, what);
}

// A click or a tap on the picture or on a button of the embedded page gives
// it the keys, each time after the reader has clicked the article's text,
// and the program's keys then never scroll the article: Space pauses and
// resumes, Up and Down change the pace, Home levels the view. Faster itself
// takes 100 ms off the pace, down to 100 ms.
function embeddedTakesTheKeys(context, how) {
  return onEmbedded(context, async (program) => {
    const { page, frame } = program;
    assert.equal(await program.state(), 'running', 'the embedded page\'s state');
    const hand = await handOn(program);
    let pace = 200;
    for (const [what, selector] of [['the picture', '#canvas'], ['Faster', 'button[data-control="faster"]']]) {
      const done = `once the reader ${how}s ${what}`;
      // The article's text, at the top of the window where it is scrolled to.
      await hand.click(40, 40);
      const scrolled = await page.evaluate(() => window.scrollY);
      const { x, y } = await middleOf(frame, selector);
      await hand[how](x, y);
      if (what === 'Faster') {
        pace = Math.max(100, pace - 100);
      }
      await hand.press(' ');
      await expectStatus(program, { pace, paused: true }, `Space ${done}`);
      await hand.press('ArrowDown');
      await expectStatus(program, { pace: pace + 100, paused: false }, `Down ${done}`);
      await hand.press('Home');
      await hand.press('ArrowUp');
      await expectStatus(program, { pace, paused: false }, `Up ${done}`);
      assert.equal(await page.evaluate(() => window.scrollY), scrolled, `the article scrolled ${done}`);
    }
  }, { headless: context.browser === 'chromium' });
}

cases['Hosts.EmbeddedTakesTheKeysOnAClick'] = (context) => embeddedTakesTheKeys(context, 'click');
cases['Hosts.EmbeddedTakesTheKeysOnATap'] = (context) => embeddedTakesTheKeys(context, 'tap');
cases['Hosts.EmbeddedTakesTheKeysOnATap'].browsers = ['chromium'];
cases['Hosts.EmbeddedTakesTheKeysOnATap'].skipReason = 'Firefox\'s headless automation moves no focus between ' +
  'frames, and its headed window on a virtual X server has no touch screen to tap';

// Added before the page's scripts, in the article and in its frame: the
// wheel's events that get past the page to the program, where it listens:
// the notches the page hands it as its own wheel events, and any of the
// browser's own, Firefox's old scroll events among them.
function recordNotches() {
  const notches = [];
  Object.defineProperty(window, '__cubariumTestNotches', { value: notches });
  for (const type of ['wheel', 'DOMMouseScroll', 'MozMousePixelScroll']) {
    document.addEventListener(type, (event) => {
      if (event.target.id === 'canvas') {
        notches.push(`${event.isTrusted ? 'browser' : 'page'} ${type}`);
      }
    });
  }
}

// How far the reader has scrolled, the article and the frame together, and
// the notches the program was handed since last asked.
async function wheelSeen(program) {
  const article = await program.page.evaluate(() => window.scrollY);
  const frame = await program.frame.evaluate(() => ({
    scrolled: window.scrollY, notches: window.__cubariumTestNotches.splice(0),
  }));
  return { scrolled: article + frame.scrolled, notches: frame.notches };
}

// Clicks of the wheel over the middle of the picture: how far they scrolled,
// what reached the program, and whether the hint showed.
async function wheelOverThePicture(program, hand, clicks) {
  const { x, y } = await middleOf(program.frame, '#canvas');
  const before = await wheelSeen(program);
  for (let click = 0; click < clicks; ++click) {
    await hand.wheel(x, y, 1);
  }
  const hint = await program.frame.evaluate(() => document.getElementById('wheel-hint').getClientRects().length > 0);
  // Scrolling may be smooth: it is judged once it has come to rest.
  await sleep(1000);
  const after = await wheelSeen(program);
  return { scrolled: after.scrolled - before.scrolled, notches: after.notches, hint };
}

// A reader scrolling the article with the wheel over the embedded picture
// scrolls on (the frame, then the article), and is shown how to zoom; a
// click on the picture makes the wheel its zoom, until the reader clicks the
// article again.
cases['Hosts.EmbeddedWheelScrollsUntilThePictureIsClicked'] = (context) => onEmbedded(context, async (program) => {
  assert.equal(await program.state(), 'running', 'the embedded page\'s state');
  const hand = await handOn(program);
  // The article's text, at the top of the window where it is scrolled to.
  const article = { x: 40, y: 40 };
  await hand.click(article.x, article.y);
  const before = await wheelOverThePicture(program, hand, 1);
  assert.ok(before.scrolled > 0 && before.notches.length === 0 && before.hint,
    `before a click the wheel over the picture did not scroll, zoomed, or gave no hint: ${JSON.stringify(before)}`);
  // Back to where the picture was.
  await program.page.evaluate(() => window.scrollTo(0, 500));
  await program.frame.evaluate(() => window.scrollTo(0, 0));
  const picture = await middleOf(program.frame, '#canvas');
  await hand.click(picture.x, picture.y);
  // A browser may scroll the frame it focuses into view.
  await sleep(500);
  const clicked = await wheelOverThePicture(program, hand, 3);
  assert.deepEqual(clicked, { scrolled: 0, notches: Array(3).fill('page wheel'), hint: false },
    'after a click on the picture the wheel was not its zoom');
  await program.page.evaluate(() => window.scrollTo(0, 500));
  await hand.click(article.x, article.y);
  const away = await wheelOverThePicture(program, hand, 1);
  assert.ok(away.scrolled > 0 && away.notches.length === 0,
    `after a click on the article the wheel over the picture did not scroll: ${JSON.stringify(away)}`);
}, { headless: context.browser === 'chromium', beforeLoad: recordNotches });

// A frame sandboxed without allow-same-origin takes away the page's fetch
// of its own files: the page says what the embedding page must allow,
// rather than offering a reload that cannot help. With it, the page runs.
const sandboxedText = 'Cubarium cannot run in this frame: its sandbox keeps the page from fetching its own ' +
  'files. The page that embeds it must allow it with sandbox="allow-scripts allow-same-origin".';

cases['Hosts.EmbeddedInASandboxSaysWhatItNeeds'] = async (context) => {
  for (const [sandbox, wanted] of [['allow-scripts', 'sandboxed'], ['allow-scripts allow-same-origin', 'running']]) {
    await onEmbedded(context, async (program) => {
      assert.equal(await program.state(), wanted, `the state in a frame sandboxed "${sandbox}"`);
      const shown = await program.frame.evaluate(() => ({
        message: document.getElementById('message').textContent,
        reload: document.getElementById('reload').offsetParent !== null,
      }));
      const said = wanted === 'running' ? [] : [`error: ${sandboxedText}`];
      assert.deepEqual(shown, { message: said.length ? sandboxedText : '', reload: false },
        `what the page shows in a frame sandboxed "${sandbox}"`);
      assert.deepEqual(program.said(), said, `the console in a frame sandboxed "${sandbox}"`);
    }, { sandbox });
  }
};

module.exports = { cases };
