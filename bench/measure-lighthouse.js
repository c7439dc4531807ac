'use strict';
// Lighthouse's scores for the page, as its web tests judge them
// (tests/web/cases/audit.js): RUNS runs (default 3) in each of its mobile and
// desktop forms, from a host that compresses every file, each run's four
// scores, its total blocking time and its long tasks. Needs the site
// (scripts/build-web.sh) and the browser tests' harness (npm ci --prefix
// tests/web).
//   node bench/measure-lighthouse.js [RUNS]
const path = require('node:path');
const { auditSite } = require('../tests/web/harness/lighthouse');

async function main([runs = '3']) {
  const siteDir = process.env.CUBARIUM_SITE_DIR || path.join(__dirname, '..', 'build-web', 'site');
  for (const form of ['mobile', 'desktop']) {
    for (let run = 1; run <= Number(runs); ++run) {
      const { scores, blocking, longTasks } = await auditSite(siteDir, form);
      const figures = Object.entries(scores).map(([name, score]) => `${name} ${score}`).join(', ');
      console.log(`${form} run ${run}: ${figures}; total blocking time ${blocking} ms; ` +
        `long tasks: ${longTasks.join(', ') || 'none'}`);
    }
  }
}

main(process.argv.slice(2)).catch((error) => {
  console.error(`measure-lighthouse.js: ${error.message}`);
  process.exitCode = 1;
});
