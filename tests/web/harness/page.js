'use strict';
// The page in a real browser, as a visitor meets it: its canvas read back from
// screenshots, its input sent through the browser's own keyboard, mouse,
// wheel and touch screen. Mirrors the desktop suite's program on screen.
const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchBrowser } = require('./browsers');
const { Picture, outlineGrey, showsAFrame, outlineMoves } = require('./picture');
const { poll, sleep } = require('./poll');
const { serveSite } = require('./server');

const stillSpan = 500;

// The states of a page that failed or could not start, each saying why.
const failures = ['failed', 'not-served', 'sandboxed'];

// How long the page may take over each step: generous, for busy machines with
// two cores and a software renderer.
const patience = { load: 30000, firstFrame: 15000, settle: 8000 };

// The keys of the desktop program, by the names the browsers' keyboards know
// (Firefox's does not know "Space").
const keys = {
  Return: 'Enter', Space: ' ', Up: 'ArrowUp', Down: 'ArrowDown', Home: 'Home', Escape: 'Escape',
};

// Added before the page's own scripts: stamps every frame of the program
// at its start, then the end of the frame's last draw call and the
// triangle corners the frame drew. A frame starts when the layer fits the
// drawing buffer to the screen (CubariumDrawingBuffer.followRatio), also one
// it leaves undrawn because it would repeat the picture on the screen: that
// one carries the corners and hash of the frame before, and no end. Each
// frame also carries the program's own clock as it read it for that frame
// (its ticks are the page's Date.now, and the last reading before a frame
// starts is the one its loop paced that frame by), and a hash of the
// vertices it drew: they are in the world's own coordinates, untouched by
// the spin or the view, so the hash changes exactly when the cells do, even
// where their number stays the same. A clear that no frame start came
// before is a frame of its own.
function stampFrames() {
  const frames = [];
  Object.defineProperty(window, '__cubariumTestFrames', { value: frames });
  const readClock = Date.now;
  let clock = null;
  Date.now = function stampedNow() {
    clock = readClock.call(Date);
    return clock;
  };
  const hashOf = (data) => {
    if (!ArrayBuffer.isView(data)) {
      return data | 0;
    }
    const aligned = data.byteOffset % 4 === 0 && data.byteLength % 4 === 0;
    const words = aligned ? new Int32Array(data.buffer, data.byteOffset, data.byteLength / 4)
      : new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    let hash = 0x811c9dc5 ^ words.length;
    for (const word of words) {
      hash = Math.imul(hash ^ word, 16777619);
    }
    return hash;
  };
  const proto = WebGLRenderingContext.prototype;
  const { clear, drawArrays, drawElements, bindBuffer, bufferData } = proto;
  const contents = new WeakMap();
  let bound = null;
  proto.bindBuffer = function stampedBindBuffer(target, buffer) {
    if (target === this.ARRAY_BUFFER) {
      bound = buffer;
    }
    return bindBuffer.call(this, target, buffer);
  };
  proto.bufferData = function stampedBufferData(target, data, ...rest) {
    if (target === this.ARRAY_BUFFER && bound) {
      contents.set(bound, hashOf(data));
    }
    return bufferData.call(this, target, data, ...rest);
  };
  // The frame started and not yet cleared.
  let started = null;
  const startFrame = () => {
    const last = frames[frames.length - 1];
    started = [performance.now(), null, last ? last[2] : 0, clock, last ? last[4] : 0];
    frames.push(started);
  };
  let drawingBuffer;
  Object.defineProperty(window, 'CubariumDrawingBuffer', {
    configurable: true,
    get: () => drawingBuffer,
    set(value) {
      const { followRatio } = value;
      drawingBuffer = {
        ...value,
        followRatio(canvas) {
          startFrame();
          return followRatio(canvas);
        },
      };
    },
  });
  proto.clear = function stampedClear(mask) {
    if (started) {
      started[2] = 0;
      started[4] = 0;
    } else {
      frames.push([performance.now(), null, 0, clock, 0]);
    }
    started = null;
    return clear.call(this, mask);
  };
  const stamp = (gl, mode, count) => {
    const frame = frames[frames.length - 1];
    if (frame) {
      frame[1] = performance.now();
      frame[2] += mode === gl.TRIANGLES ? count : 0;
      frame[4] = (Math.imul(frame[4], 31) + (contents.get(bound) ?? 0) + count) | 0;
    }
  };
  proto.drawArrays = function stampedDrawArrays(mode, first, count) {
    drawArrays.call(this, mode, first, count);
    stamp(this, mode, count);
  };
  proto.drawElements = function stampedDrawElements(mode, count, type, offset) {
    drawElements.call(this, mode, count, type, offset);
    stamp(this, mode, count);
  };
}

// The site's folder opened from the disk: a file's page has an opaque
// origin, and so, by URL, have the files it asks for.
function diskSite() {
  return { origin: 'null', close: async () => {} };
}

class ProgramOnPage {
  // `refused`: whether the server answers some of the site's files with
  // "not found" (the browser then says so on the console itself).
  // `fromDisk`: whether the page was opened from a file, whose fetches the
  // browser refuses and may say so itself. `others`: the servers of other
  // sites' pages the case visits, which are no foreign fetches of the page's
  // and close with it. `framed`: whether the program runs in a frame of the
  // page the browser shows, the one on the site's origin; what the program
  // is asked is then asked of that frame (its pictures, read from the
  // screen, are of the unframed page only).
  constructor(name, site, session, page, { refused = false, fromDisk = false, others = [], framed = false } = {}) {
    this.name = name;
    this.site = site;
    this.session = session;
    this.page = page;
    this.refused = refused;
    this.fromDisk = fromDisk;
    this.others = others;
    this.framed = framed;
    this.console = [];
    this.errors = [];
    this.requests = [];
    page.on('console', (message) => this.console.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => this.errors.push(String(error && error.message ? error.message : error)));
    page.on('request', (request) => this.requests.push(request.url()));
  }

  // Serves the site, starts the browser and opens the page; waits until it
  // has left its loading state, unless `started` is false (it then waits
  // only for the document, not for its load). `missing`, `headers` and
  // `slow` go to the server, unless `site` is a site the case has served
  // itself; `fromDisk` opens the site's folder as files instead. `url` is
  // where the browser goes first (by default the site's page), `others` and
  // `framed` are those of the constructor. `beforeLoad` is a function run in
  // the page before its own scripts; the rest goes to launchBrowser.
  static async open(browserName, {
    siteDir, webgl = true, preciseTimers = false, missing = [], headers, slow, viewport, beforeLoad,
    firefoxPrefs, scrollbars, headless, started = true, site: given, fromDisk = false, url, others = [],
    framed = false,
  } = {}) {
    let site = given;
    let session;
    try {
      site ??= fromDisk ? diskSite() : await serveSite(siteDir, { missing, headers, slow });
      session = await launchBrowser(browserName, {
        webgl, preciseTimers, viewport, firefoxPrefs, scrollbars, headless,
      });
      const [page] = await session.browser.pages();
      // Firefox gives the page it starts with its own window's size.
      await page.setViewport(session.viewport);
      const program = new ProgramOnPage(browserName, site, session, page, {
        refused: missing.length > 0, fromDisk, others, framed,
      });
      await page.evaluateOnNewDocument(stampFrames);
      if (beforeLoad) {
        await page.evaluateOnNewDocument(beforeLoad);
      }
      const first = url ?? (fromDisk ? pathToFileURL(path.join(siteDir, 'index.html')).href : `${site.origin}/`);
      await page.goto(first, { waitUntil: started ? 'load' : 'domcontentloaded', timeout: patience.load });
      if (framed) {
        await program.waitForFrame();
      }
      if (started) {
        await program.waitForState((state) => state !== 'loading', patience.load);
      }
      return program;
    } catch (error) {
      await session?.dispose();
      await Promise.all([site, ...others].filter(Boolean).map((server) => server.close()));
      throw error;
    }
  }

  async close() {
    await this.session.dispose();
    await Promise.all([this.site, ...this.others].map((server) => server.close()));
  }

  // The document the program runs in: the page's, or its frame's.
  get frame() {
    const { page } = this;
    return this.framed ? page.frames().find((frame) => frame.url().startsWith(`${this.site.origin}/`))
      : page.mainFrame();
  }

  async waitForFrame() {
    if (!await poll(() => this.frame, (frame) => frame !== undefined, patience.load)) {
      throw new Error('the frame never opened the page');
    }
  }

  // A frame's document still without its body is loading too.
  state() {
    return this.frame.evaluate(() => (document.body ? document.body.dataset.state : 'loading'));
  }

  // The state once `wanted` takes it, or the last one seen.
  waitForState(wanted, limit) {
    return poll(() => this.state(), wanted, limit);
  }

  // The status message as the visitor sees it: null while it says nothing
  // or is not shown.
  message() {
    return this.frame.evaluate(() => {
      const message = document.getElementById('message');
      const text = message ? message.textContent.trim().replace(/\s+/g, ' ') : '';
      return text !== '' && message.offsetParent !== null ? text : null;
    });
  }

  // The canvas's drawing buffer and the box it fills on the page.
  canvas() {
    return this.frame.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return {
        width: canvas.width, height: canvas.height,
        box: { x: box.x + window.scrollX, y: box.y + window.scrollY, width: box.width, height: box.height },
        scroll: { x: window.scrollX, y: window.scrollY },
      };
    });
  }

  async centre() {
    const { box, scroll } = await this.canvas();
    return { x: box.x - scroll.x + box.width / 2, y: box.y - scroll.y + box.height / 2 };
  }

  // What the canvas shows on the screen, pixel for pixel: a screenshot clipped
  // to it. The clip stays within the viewport: in Chromium anything else
  // resizes the page for a moment, the pointer leaves the canvas and the held
  // button is let go.
  async grab() {
    const { box, scroll } = await this.canvas();
    const clip = { x: box.x - scroll.x, y: box.y - scroll.y, width: box.width, height: box.height };
    const png = await this.page.screenshot({ type: 'png', clip, captureBeyondViewport: false });
    return Picture.fromPng(Buffer.from(png));
  }

  // Grabs a picture every few milliseconds until one is wanted (returned) or
  // the time runs out (null).
  async firstPicture(limit, wanted) {
    const now = await poll(() => this.grab(), wanted, limit);
    return wanted(now) ? now : null;
  }

  // The first picture that stays the same over half a second and, given one,
  // is unlike `unlike`.
  async stillPicture(unlike = null, limit = patience.settle) {
    const standing = async () => {
      const before = await this.grab();
      await sleep(stillSpan);
      const after = await this.grab();
      return before.equals(after) && (!unlike || !after.equals(unlike)) ? after : null;
    };
    return poll(standing, (picture) => picture !== null, limit, 0);
  }

  waitForChange(from, limit) {
    return this.firstPicture(limit, (now) => !now.equals(from));
  }

  async waitForPicture(wanted, limit) {
    return (await this.firstPicture(limit, (now) => now.equals(wanted))) !== null;
  }

  // The first picture, at least half a second on, in which the outline has
  // moved away from where it is in `from`. A turn of a few degrees moves
  // hundreds of outline pixels; a handful could be noise at the edges of
  // cubes.
  async waitForOutlineMove(from, limit) {
    await sleep(stillSpan);
    return this.firstPicture(limit, (now) => outlineMoves(from, now) >= 100);
  }

  // The first picture whose outline spans a wanted box. Only the outline is
  // judged: a software renderer may draw the cubes of a heavy frame a little
  // differently from one draw to the next.
  waitForOutlineBox(wanted, limit) {
    return this.firstPicture(limit, (now) => {
      const box = now.boundsOf(outlineGrey);
      return box !== null && wanted(box);
    });
  }

  // Waits for the first frame with the outline on it.
  waitForFirstFrame() {
    return this.firstPicture(patience.firstFrame, showsAFrame);
  }

  // The page has started: it runs and shows its first frame.
  async expectFirstFrame() {
    assert.equal(await this.state(), 'running', `the page's state; it says: ${await this.message()}`);
    assert.ok(await this.waitForFirstFrame(), 'no frame with the outline on the canvas');
  }

  tap(key) {
    return this.page.keyboard.press(keys[key]);
  }

  // Presses the left button in the middle of the canvas, or lays a finger
  // there: either holds the spin.
  async hold(by) {
    const { x, y } = await this.centre();
    if (by === 'touch') {
      await this.page.touchscreen.touchStart(x, y);
    } else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
    }
    this.held = { by, x, y };
  }

  // Moves what holds the canvas in steps, as a hand drags.
  async dragBy(dx, dy, steps) {
    for (let step = 1; step <= steps; ++step) {
      const x = this.held.x + (dx * step) / steps;
      const y = this.held.y + (dy * step) / steps;
      if (this.held.by === 'touch') {
        await this.page.touchscreen.touchMove(x, y);
      } else {
        await this.page.mouse.move(x, y);
      }
    }
    this.held.x += dx;
    this.held.y += dy;
  }

  async letGo() {
    if (this.held?.by === 'touch') {
      await this.page.touchscreen.touchEnd();
    } else {
      await this.page.mouse.up();
    }
    this.held = null;
  }

  // One notch of the wheel where the pointer is: up (towards the viewer) or
  // down. A mouse wheel's click gives 120 pixels (Chromium, and Firefox's 6
  // lines are as much).
  wheel(direction) {
    return this.page.mouse.wheel({ deltaY: direction === 'up' ? -120 : 120 });
  }

  // What the page says of the program: the pace text and whether Pause is
  // pressed.
  status() {
    return this.frame.evaluate(() => ({
      pace: document.getElementById('pace').textContent,
      paused: document.querySelector('button[data-control="pause"]').getAttribute('aria-pressed') === 'true',
    }));
  }

  // The status once `wanted` takes it, or the last one seen.
  waitForStatus(wanted, limit = patience.settle) {
    return poll(() => this.status(), wanted, limit);
  }

  // The middle of the page's button for a control.
  async controlAt(name) {
    const button = await this.frame.$(`button[data-control="${name}"]`);
    if (!button) {
      throw new Error(`the page has no button for "${name}"`);
    }
    const box = await button.boundingBox();
    await button.dispose();
    if (!box) {
      throw new Error(`the button for "${name}" is not shown`);
    }
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  }

  // Clicks the page's button for a control with the mouse, as a visitor
  // does.
  async clickControl(name) {
    const { x, y } = await this.controlAt(name);
    await this.page.mouse.click(x, y);
  }

  // Taps it on the touch screen.
  async tapControl(name) {
    const { x, y } = await this.controlAt(name);
    await this.page.touchscreen.tap(x, y);
  }

  // Pauses, reseeds and holds the canvas still (left button or finger), so
  // that nothing moves on a freshly seeded, light world. The result is that
  // standing picture.
  async holdStillOnFreshWorld(by = 'mouse') {
    await this.tap('Space');
    await this.tap('Return');
    await this.hold(by);
    return this.stillPicture();
  }

  // The program's frames so far, drawn or left as they were: [start, end of
  // its last draw, triangle corners drawn, the program's clock for the
  // frame, the hash of its vertices], the first two in the page's
  // milliseconds, the clock in the program's.
  frames() {
    return this.frame.evaluate(() => window.__cubariumTestFrames.slice());
  }

  // The frames from the `first`-th on.
  framesSince(first) {
    return this.frame.evaluate((from) => window.__cubariumTestFrames.slice(from), first);
  }

  pageTime() {
    return this.frame.evaluate(() => performance.now());
  }

  // The requests that left the site's own origin, other than for the pages
  // of other sites the case visits.
  foreignRequests() {
    const origins = [this.site.origin, ...this.others.map((server) => server.origin)];
    return this.requests.filter((url) => !origins.includes(new URL(url).origin) &&
      !url.startsWith('data:') && !url.startsWith('blob:'));
  }

  // What the page said on the console and threw uncaught, so far; not the
  // browser's own lines for a file the server refused, or for one it does
  // not fetch for a page from the disk (Chromium: the manifest).
  said() {
    const browserSaid = (line) => (this.refused && /^error: Failed to load resource: .* 404/.test(line)) ||
      (this.fromDisk && (/^error: Access to .* from origin 'null' has been blocked by CORS policy/.test(line) ||
        line === 'error: Failed to load resource: net::ERR_FAILED'));
    return [...this.console.filter((line) => !browserSaid(line)),
      ...this.errors.map((error) => `uncaught: ${error}`)];
  }

  // What the page may do in any run, whatever the case did with it: fetch
  // nothing from another origin, and write nothing on the console while it
  // runs; once it has ended, failed or could not start, one line of its own
  // at most, and a failure's line is what the page shows.
  async expectKeptTheRules() {
    assert.deepEqual(this.foreignRequests(), [], 'the page fetched from another origin');
    const state = await this.state();
    const said = this.said();
    if (state === 'running') {
      assert.deepEqual(said, [], 'the console of a normal run');
      return;
    }
    assert.ok(said.length <= 1 && this.errors.length === 0,
      `the console in the state "${state}": ${JSON.stringify(said)}`);
    if (failures.includes(state) && said.length === 1) {
      assert.equal(said[0], `error: ${await this.message()}`, 'the console line of a failure');
    }
  }
}

// Opens the page with `options` (those of ProgramOnPage.open), runs `body` on
// it, and holds it to the rules of every run before closing it.
async function onPage(context, body, options = {}) {
  const program = await ProgramOnPage.open(context.browser, { siteDir: context.siteDir, ...options });
  try {
    await body(program);
    await program.expectKeptTheRules();
  } finally {
    await program.close();
  }
}

// The page as it starts: running, its first frame drawn, no message shown.
function onRunningPage(context, body, options) {
  return onPage(context, async (program) => {
    await program.expectFirstFrame();
    assert.equal(await program.message(), null, 'the status message while running');
    await body(program);
  }, options);
}

module.exports = { ProgramOnPage, onPage, onRunningPage, patience };
