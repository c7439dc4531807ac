'use strict';
// The page installable and offline, in each browser: its manifest and icons,
// a reload with no network, a new release reaching a returning visitor, loads
// that never mix two releases, and all of it under a sub-path of the host.
// Every case has two releases of the site at hand, A and B, whose files say
// which one they belong to.
const assert = require('node:assert/strict');
const { withReleases, openTab, holdWasmFetch, releasesOnPage, wholly, waitForWorker } = require('../harness/offline');
const { poll } = require('../harness/poll');

const loadLimit = 30000;
const subPath = '/games/3d/cubarium/';

// Waits until the page runs and shows its first frame; the result is the
// releases its files came from.
async function runs(program) {
  await program.waitForState((now) => now !== 'loading', loadLimit);
  await program.expectFirstFrame();
  return releasesOnPage(program.page);
}

async function visit(program, url) {
  await program.page.goto(url, { waitUntil: 'load', timeout: loadLimit });
  return runs(program);
}

async function reload(program) {
  await program.page.reload({ waitUntil: 'load', timeout: loadLimit });
  return runs(program);
}

// The first visit: the page runs from the network and its service worker
// keeps the release.
async function firstVisit(program, host, release) {
  assert.deepEqual(await visit(program, host.url), wholly(release), 'the first visit');
  await waitForWorker(program.page);
}

// The manifest as the page links it, and its address.
function linkedManifest(page) {
  return page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    return {
      url: link.href,
      type: response.headers.get('content-type'),
      manifest: await response.json(),
      themeColor: document.querySelector('meta[name="theme-color"]')?.content ?? null,
    };
  });
}

// An icon's size as the browser decodes it.
function iconSize(page, url) {
  return page.evaluate(async (src) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    return `${image.naturalWidth}x${image.naturalHeight}`;
  }, url);
}

// What Chromium says stands in the way of installing the page, once it has
// looked (it reads the manifest and its icons after the load).
async function installabilityErrors(page) {
  const devtools = await page.createCDPSession();
  try {
    const read = async () => (await devtools.send('Page.getInstallabilityErrors')).installabilityErrors;
    return await poll(read, (errors) => errors.length === 0, 10000, 200);
  } finally {
    await devtools.detach();
  }
}

// Its manifest names the page and points back to where it is served from,
// in the standalone display; its two icons are the sizes it says. Chromium
// reports nothing that stands in the way of installing it. Firefox installs
// no web applications and its automation has no such report.
async function installable({ program, host, a }, prefix) {
  await firstVisit(program, host, a);
  assert.deepEqual(await reload(program), wholly(a), 'the reload');
  const { url, type, manifest, themeColor } = await linkedManifest(program.page);
  assert.match(type, /^application\/manifest\+json/);
  assert.ok(manifest.name && manifest.short_name, 'the manifest names the page');
  assert.equal(new URL(manifest.start_url, url).href, host.origin + prefix, 'the start URL');
  assert.equal(new URL(manifest.scope, url).href, host.origin + prefix, 'the scope');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  assert.equal(manifest.theme_color, themeColor, 'the page\'s theme colour is the manifest\'s');
  for (const size of ['192x192', '512x512']) {
    const icon = manifest.icons.find((each) => each.sizes === size);
    assert.ok(icon && icon.type === 'image/png', `no PNG icon of ${size}`);
    assert.equal(await iconSize(program.page, new URL(icon.src, url).href), size, `the icon of ${size}`);
  }
  if (program.name === 'chromium') {
    assert.deepEqual(await installabilityErrors(program.page), [], 'Chromium\'s installability errors');
  }
}

const cases = {};

cases['Offline.InstallableWithItsManifestAndIcons'] = (context) => withReleases(context,
  (setting) => installable(setting, '/'));

// After one visit the page loads and runs with the host out of reach.
cases['Offline.ReloadsAndRunsWithNoNetwork'] = (context) => withReleases(context, async ({ program, host, a }) => {
  await firstVisit(program, host, a);
  host.setOnline(false);
  assert.deepEqual(await reload(program), wholly(a), 'the reload with no network');
  assert.deepEqual(await visit(program, host.url), wholly(a), 'a new visit with no network');
});

// Waits until the page offers a reload into a newer release, and takes it.
async function takeTheOffer(program) {
  const shown = () => program.page.evaluate(() => {
    const reload = document.getElementById('update-reload');
    return !reload.hidden && reload.offsetParent !== null &&
      document.getElementById('update-note').textContent !== '';
  });
  assert.ok(await poll(shown, (now) => now, loadLimit), 'no offer of the new release');
  await Promise.all([
    program.page.waitForNavigation({ waitUntil: 'load', timeout: loadLimit }),
    program.page.click('#update-reload'),
  ]);
  return runs(program);
}

async function offered(program) {
  return program.page.evaluate(() => !document.getElementById('update-reload').hidden ||
    document.getElementById('update-note').textContent !== '');
}

// A release the host has put up since the last visit: the reload is the
// release kept, which offers a reload into the new one once it is in; that
// is wholly the new one, and the one kept from then on.
cases['Offline.ANewReleaseReachesAReturningVisitor'] = (context) => withReleases(context,
  async ({ program, host, a, b }) => {
    await firstVisit(program, host, a);
    assert.equal(await offered(program), false, 'an offer on the first visit');
    host.use(b);
    assert.deepEqual(await reload(program), wholly(a), 'the reload');
    assert.deepEqual(await takeTheOffer(program), wholly(b), 'the reload into the new release');
    assert.equal(await offered(program), false, 'an offer on the new release');
    host.setOnline(false);
    assert.deepEqual(await reload(program), wholly(b), 'the reload with no network');
  });

// The host takes release.json and answers nothing: the visit is the release
// kept at once, not once the worker has waited for the host (3 s before);
// when the host answers at last with a new release, the page offers it.
cases['Offline.AHangingNetworkHoldsNoVisitBack'] = (context) => withReleases(context,
  async ({ program, host, a, b }) => {
    await firstVisit(program, host, a);
    host.use(b);
    const answer = host.hold('release.json');
    assert.deepEqual(await reload(program), wholly(a), 'the reload on a hanging network');
    const waited = await program.page.evaluate(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      return navigation.responseStart - navigation.startTime;
    });
    assert.ok(waited < 1500, `the page came ${Math.round(waited)} ms after its request`);
    assert.ok(host.asked.filter((name) => name === '/release.json').length >= 2,
      `release.json was not asked for again: ${host.asked}`);
    assert.equal(await offered(program), false, 'an offer before the host answers');
    answer();
    assert.deepEqual(await takeTheOffer(program), wholly(b), 'the reload into the new release');
  });

// The network goes away half way through the download of a new release: the
// visitor goes on with the last complete one, online and offline, and has
// the new one once the network is back.
cases['Offline.AnUpdateCutOffHalfWayKeepsTheLastRelease'] = (context) => withReleases(context,
  async ({ program, host, a, b }) => {
    await firstVisit(program, host, a);
    host.use(b);
    host.cut(['cubarium.wasm']);
    assert.deepEqual(await reload(program), wholly(a), 'the reload while the new release is cut off');
    assert.ok(host.served.includes('B:cubarium.js'), `the new release was not asked for: ${host.served}`);
    host.setOnline(false);
    assert.deepEqual(await reload(program), wholly(a), 'the reload with no network');
    host.setOnline(true);
    host.cut([]);
    await reload(program);
    assert.deepEqual(await reload(program), wholly(b), 'the second reload with the network back');
  });

// A new release comes in while a page is still loading: the page gets the
// rest of its files from the release it began with, while a page opened
// after it has the new one.
cases['Offline.ALoadKeepsItsReleaseWhenANewOneComesIn'] = (context) => withReleases(context,
  async ({ program, host, a, b }) => {
    await firstVisit(program, host, a);
    host.use(b);
    // The new release's download waits for its .wasm; the page waits before
    // it asks for its own .wasm.
    const letB = host.hold('cubarium.wasm');
    await program.page.evaluateOnNewDocument(holdWasmFetch);
    await program.page.reload({ waitUntil: 'load', timeout: loadLimit });
    await program.page.waitForFunction(() => window.cubariumWasmHeld === true, { timeout: loadLimit });
    letB();
    // The new release is in once the worker tells the page that began on the
    // old one so; a tab opened before that is still served the old one.
    await program.page.waitForFunction(() => document.getElementById('update').dataset.offered !== undefined,
      { timeout: loadLimit });
    const other = await openTab(program.name, host, program.session, await program.session.browser.newPage());
    assert.deepEqual(await visit(other, host.url), wholly(b), 'the page opened once the new release is in');
    await program.page.bringToFront();
    await program.page.evaluate(() => window.cubariumLetGo());
    assert.deepEqual(await runs(program), wholly(a), 'the page that began before it came in');
    await other.expectKeptTheRules();
  });

// The same under a sub-path of the host: the worker's scope is that path, and
// nothing is asked for outside it.
cases['Offline.WorksUnderASubPath'] = (context) => withReleases(context, async (setting) => {
  const { program, host, a } = setting;
  await installable(setting, subPath);
  assert.equal(await program.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).scope),
    host.url, 'the service worker\'s scope');
  host.setOnline(false);
  assert.deepEqual(await reload(program), wholly(a), 'the reload with no network');
  assert.deepEqual(host.asked.filter((pathname) => !pathname.startsWith(subPath)), [],
    'asked for outside the sub-path');
}, { prefix: subPath });

module.exports = { cases };
