'use strict';
// What the page says besides the picture: to a browser without JavaScript,
// and to a screen reader, the program's status as it settles.
const assert = require('node:assert/strict');
const { onPage, onRunningPage, patience } = require('../harness/page');
const { poll, sleep } = require('../harness/poll');

const cases = {};

// Without JavaScript nothing can load: the page says what to do, and shows
// no loading message or bar. Chromium turns scripts off through its
// automation and loads the page again; Firefox by its setting.
const noScriptText = /needs JavaScript, which this browser has turned off\. Allow JavaScript for this site/;

cases['Page.WithoutJavaScriptItSaysSo'] = (context) => onPage(context, async (program) => {
  const { page } = program;
  if (program.name === 'chromium') {
    await page.setJavaScriptEnabled(false);
    await page.reload({ waitUntil: 'load', timeout: patience.load });
  }
  // Its style applied.
  await poll(() => page.evaluate(() => document.readyState), (state) => state === 'complete', patience.load);
  const shown = await page.evaluate(() => {
    const inView = (element) => element.getClientRects().length > 0 && element.offsetParent !== null;
    return {
      scripts: !window.matchMedia('(scripting: none)').matches,
      said: [...document.querySelectorAll('.no-script')].filter(inView).map((e) => e.textContent.trim()),
      loading: ['message', 'progress'].filter((id) => inView(document.getElementById(id))),
      state: document.body.dataset.state,
    };
  });
  assert.equal(shown.scripts, false, 'the browser still runs scripts: the case shows nothing');
  assert.equal(shown.said.length, 1, `what the page says without scripts: ${JSON.stringify(shown.said)}`);
  assert.match(shown.said[0].replace(/\s+/g, ' '), noScriptText);
  assert.deepEqual(shown.loading, [], 'a loading message or bar shown without scripts');
}, { started: false, firefoxPrefs: { 'javascript.enabled': false } });

// --- The status to a screen reader. Added before the page's scripts: every
// text the page's announcer takes, as a screen reader hears it.
function recordAnnouncements() {
  const said = [];
  Object.defineProperty(window, '__cubariumTestSaid', { value: said });
  document.addEventListener('DOMContentLoaded', () => {
    const announcer = document.getElementById('announcement');
    new MutationObserver(() => said.push(announcer.textContent)).observe(announcer,
      { childList: true, characterData: true, subtree: true });
  });
}

// The announcer and only it speaks for the status: a live region of its
// own, the shown status in none.
function liveRegions(program) {
  return program.page.evaluate(() => ({
    announcer: document.getElementById('announcement').getAttribute('aria-live'),
    shown: ['pace', 'paused'].filter((id) => document.getElementById(id).closest('[aria-live], [role="status"]')),
  }));
}

// What was said since last asked, once half a second and more has passed
// with nothing new.
async function saidOnceSettled(program) {
  const count = () => program.page.evaluate(() => window.__cubariumTestSaid.length);
  let before = -1;
  await poll(async () => {
    const now = await count();
    const settled = now === before;
    before = now;
    return settled;
  }, (settled) => settled, patience.settle, 1200);
  return program.page.evaluate(() => window.__cubariumTestSaid.splice(0));
}

// A burst of presses of Down, each a change of its own, is one
// announcement, of the pace it led to, once it has settled; a pause and a
// resume each say so, the resume with the pace.
cases['Page.TheStatusIsAnnouncedOnceItSettles'] = (context) => onRunningPage(context, async (program) => {
  assert.deepEqual(await liveRegions(program), { announcer: 'polite', shown: [] });
  assert.deepEqual(await saidOnceSettled(program), [], 'said at the start');
  // A few frames apart, as a visitor's presses come, each its own change.
  for (let press = 0; press < 5; ++press) {
    await program.tap('Down');
    await sleep(150);
  }
  await program.waitForStatus((now) => now.pace === '700 ms between generations');
  assert.deepEqual(await saidOnceSettled(program), ['700 ms between generations'], 'five presses of Down');
  await program.tap('Space');
  assert.deepEqual(await saidOnceSettled(program), ['Paused'], 'Space');
  await program.tap('Space');
  assert.deepEqual(await saidOnceSettled(program), ['Running, 700 ms between generations'], 'Space again');
  // Down and Up at once lead back where they started: nothing to say.
  await program.tap('Down');
  await program.tap('Up');
  await sleep(200);
  assert.deepEqual(await saidOnceSettled(program), [], 'Down and Up');
}, { beforeLoad: recordAnnouncements });

module.exports = { cases };
