'use strict';
// The page as Lighthouse (pinned in package.json) audits it: served by a
// host that compresses every file (brotli), in the test's own Chromium,
// in Lighthouse's mobile form (a slow phone's CPU and network, simulated
// from one unthrottled load) or its desktop form. Lighthouse drives
// Chromium only.
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchBrowser } = require('./browsers');
const { serveSite } = require('./server');

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const lighthouseDir = path.join(__dirname, '..', 'node_modules', 'lighthouse');

async function lighthouse() {
  const { default: run } = await import(pathToFileURL(path.join(lighthouseDir, 'core', 'index.js')).href);
  const { default: desktop } = await import(
    pathToFileURL(path.join(lighthouseDir, 'core', 'config', 'desktop-config.js')).href);
  return { run, configs: { mobile: undefined, desktop } };
}

// Whatever falls short of a full score in one run, by audit.
function shortfalls(report) {
  const found = [];
  for (const name of categories) {
    for (const { id } of report.categories[name].auditRefs) {
      const audit = report.audits[id];
      if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative') {
        found.push(`${name}: ${id} ${audit.score}${audit.displayValue ? ` (${audit.displayValue})` : ''}`);
      }
    }
  }
  return found;
}

// One audit of the site in `form` ('mobile' or 'desktop'): the four
// categories' scores, the total blocking time and the long tasks (ms, in
// the simulated phone's or desktop's time), and what fell short.
async function auditSite(siteDir, form) {
  const { run, configs } = await lighthouse();
  const site = await serveSite(siteDir, { encoding: 'br' });
  const session = await launchBrowser('chromium');
  try {
    const port = Number(new URL(session.browser.wsEndpoint()).port);
    const { lhr } = await run(`${site.origin}/`,
      { port, output: 'json', logLevel: 'error', onlyCategories: categories }, configs[form]);
    if (lhr.runtimeError) {
      throw new Error(`Lighthouse: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
    }
    return {
      scores: Object.fromEntries(categories.map((name) => [name, lhr.categories[name].score])),
      blocking: Math.round(lhr.audits['total-blocking-time'].numericValue),
      longTasks: (lhr.audits['long-tasks'].details?.items ?? [])
        .map(({ url, duration }) => `${url.replace(site.origin, '')} ${Math.round(duration)} ms`),
      shortfalls: shortfalls(lhr),
    };
  } finally {
    await session.dispose();
    await site.close();
  }
}

module.exports = { auditSite, categories };
