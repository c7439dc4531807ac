'use strict';
// What the offline cases need besides the page's harness: a host that can
// switch between releases of the site, lose its network, cut a download off
// or hold one back, and serve the site under a sub-path; releases of the site
// whose every file says which release it belongs to; and the page's report of
// the releases its files came from; and the case's setting, with the rules
// every run of the page keeps.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { launchBrowser } = require('./browsers');
const { ProgramOnPage } = require('./page');
const { poll } = require('./poll');

const tree = path.resolve(__dirname, '..', '..', '..');
const releaseMark = 'cubarium-release';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
};

// A WebAssembly custom section: id 0, its size, its name, its bytes.
function customSection(name, payload) {
  const leb = (n) => {
    const bytes = [];
    do {
      bytes.push((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
      n >>>= 7;
    } while (n > 0);
    return Buffer.from(bytes);
  };
  const body = Buffer.concat([leb(name.length), Buffer.from(name), Buffer.from(payload)]);
  return Buffer.concat([Buffer.from([0]), leb(body.length), body]);
}

// A copy of the built site whose files say they belong to release `label`:
// the HTML in a meta element, each script in a line that records its name,
// the WebAssembly in a custom section; with its own release.json, written by
// the build's own script.
function makeRelease(siteDir, label) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `cubarium-release-${label}-`));
  fs.cpSync(siteDir, dir, { recursive: true });
  const scripts = [];
  for (const name of fs.readdirSync(dir, { recursive: true })) {
    const file = path.join(dir, name);
    if (name === 'index.html') {
      const html = fs.readFileSync(file, 'utf8');
      fs.writeFileSync(file, html.replace('<head>', `<head>\n<meta name="${releaseMark}" content="${label}">`));
    } else if (name.endsWith('.js') && name !== 'sw.js') {
      scripts.push(name);
      fs.appendFileSync(file, `\n;(self.cubariumReleases = self.cubariumReleases || {})[${
        JSON.stringify(name)}] = ${JSON.stringify(label)};\n`);
    } else if (name.endsWith('.wasm')) {
      fs.appendFileSync(file, customSection(releaseMark, label));
    }
  }
  execFileSync('cmake', ['-D', `site=${dir}`, '-P', path.join(tree, 'web', 'page', 'release_list.cmake')]);
  return { label, dir, scripts: scripts.sort() };
}

function removeRelease(release) {
  fs.rmSync(release.dir, { recursive: true, force: true });
}

// The host. `prefix` is the path the site is served under ('/' or
// '/a/sub/path/'); anything outside it is not found. While offline, every
// connection is dropped as soon as it asks for something; `cut` names files
// whose connection is dropped likewise, and `hold` keeps a file's answer
// back until the returned function is called. `asked` lists every path
// asked for, `served` the release and name of every file sent.
async function serveReleases(release, { prefix = '/' } = {}) {
  const host = {
    release, online: true, cut: new Set(), held: new Map(), served: [], asked: [],
  };
  const server = http.createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    host.asked.push(pathname);
    if (!host.online) {
      request.socket.destroy();
      return;
    }
    const name = pathname.startsWith(prefix) ? pathname.slice(prefix.length) || 'index.html' : null;
    if (name !== null && host.cut.has(name)) {
      request.socket.destroy();
      return;
    }
    if (name !== null && host.held.has(name)) {
      await host.held.get(name).promise;
    }
    const { dir, label } = host.release;
    const file = name === null ? null : path.join(dir, name);
    if (!file || !file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    host.served.push(`${label}:${name}`);
    response.writeHead(200, {
      'content-type': types[path.extname(file)] || 'application/octet-stream',
      'cache-control': 'no-store',
    });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    url: origin + prefix,
    served: host.served,
    asked: host.asked,
    use(next) {
      host.release = next;
    },
    setOnline(online) {
      host.online = online;
    },
    cut(names) {
      host.cut = new Set(names);
    },
    hold(name) {
      let release;
      const promise = new Promise((resolve) => {
        release = resolve;
      });
      host.held.set(name, { promise });
      return () => {
        host.held.delete(name);
        release();
      };
    },
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

// Added before the page's scripts: records the release of the WebAssembly
// the page instantiates.
function recordWasm() {
  const sectionOf = (module) => {
    const [section] = WebAssembly.Module.customSections(module, 'cubarium-release');
    window.cubariumWasmRelease = section ? new TextDecoder().decode(section) : 'none';
  };
  const { instantiate, instantiateStreaming } = WebAssembly;
  WebAssembly.instantiate = async function recordedInstantiate(...args) {
    const result = await instantiate.apply(this, args);
    sectionOf(result instanceof WebAssembly.Instance ? args[0] : result.module);
    return result;
  };
  if (instantiateStreaming) {
    WebAssembly.instantiateStreaming = async function recordedInstantiateStreaming(...args) {
      const result = await instantiateStreaming.apply(this, args);
      sectionOf(result.module);
      return result;
    };
  }
}

// Added before the page's scripts: holds the page's own fetch of the
// program's .wasm back until the case lets it go (window.cubariumLetGo), and
// says when it has begun (window.cubariumWasmHeld).
function holdWasmFetch() {
  const { fetch } = window;
  const letGo = new Promise((resolve) => {
    window.cubariumLetGo = resolve;
  });
  window.fetch = async function heldFetch(resource, ...rest) {
    if (String(resource instanceof Request ? resource.url : resource).endsWith('cubarium.wasm')) {
      window.cubariumWasmHeld = true;
      await letGo;
    }
    return fetch.call(this, resource, ...rest);
  };
}

// A tab of the browser as the page's harness drives it, recording its
// WebAssembly's release. Only the first tab's close ends the browser and the
// host.
async function openTab(browserName, host, session, page) {
  await page.setViewport(session.viewport);
  await page.evaluateOnNewDocument(recordWasm);
  return new ProgramOnPage(browserName, host, session, page);
}

// Starts the browser on a blank page; the case opens the site itself.
async function openBrowser(browserName, host) {
  const session = await launchBrowser(browserName);
  try {
    const [page] = await session.browser.pages();
    return await openTab(browserName, host, session, page);
  } catch (error) {
    await session.dispose();
    throw error;
  }
}

// The releases the page's files came from: its HTML, each of its scripts by
// name, its WebAssembly.
function releasesOnPage(page) {
  return page.evaluate((mark) => ({
    html: document.querySelector(`meta[name="${mark}"]`)?.content ?? 'none',
    scripts: { ...(self.cubariumReleases || {}) },
    wasm: window.cubariumWasmRelease ?? 'none',
  }), releaseMark);
}

// What releasesOnPage gives for a page all of whose files are `release`'s.
function wholly(release) {
  return {
    html: release.label,
    scripts: Object.fromEntries(release.scripts.map((name) => [name, release.label])),
    wasm: release.label,
  };
}

// Waits until the page's service worker is active, its release kept.
async function waitForWorker(page, limit = 30000) {
  const workerState = () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state ?? 'none';
  });
  const state = await poll(workerState, (now) => now === 'activated', limit, 100);
  if (state !== 'activated') {
    throw new Error(`the service worker is not active after ${limit} ms (${state})`);
  }
}

// Serves release A (under `prefix`), opens the browser and runs `body` with
// both releases at hand; then holds the page to the rules of every run.
async function withReleases(context, body, { prefix } = {}) {
  const a = makeRelease(context.siteDir, 'A');
  const b = makeRelease(context.siteDir, 'B');
  let host;
  let program;
  try {
    host = await serveReleases(a, { prefix });
    program = await openBrowser(context.browser, host);
    await body({ program, host, a, b });
    await program.expectKeptTheRules();
  } finally {
    await (program ? program.close() : host?.close());
    removeRelease(a);
    removeRelease(b);
  }
}

module.exports = { withReleases, openTab, holdWasmFetch, releasesOnPage, wholly, waitForWorker };
