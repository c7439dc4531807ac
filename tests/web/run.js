'use strict';
// Runs one of the page's cases in one browser, on node's own test runner:
//   node run.js --list             the cases, one a line
//   node run.js --list-timed       those of them that time the program
//   node run.js BROWSER CASE       BROWSER: chromium or firefox
// The site comes from CUBARIUM_SITE_DIR (default: build-web/site of this
// tree), built by scripts/build-web.sh.
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const tree = path.resolve(__dirname, '..', '..');
const caseTimeout = 120000;
const skipStatus = 77;

// Each file's cases are named Group.Name; a missing file is an error.
function loadCases() {
  try {
    return {
      ...require('./cases').cases,
      ...require('./cases_graphics').cases,
      ...require('./cases_offline').cases,
      ...require('./cases/visitors').cases,
    };
  } catch (error) {
    if (error.code === 'MODULE_NOT_FOUND' && /puppeteer-core/.test(error.message)) {
      throw new Error('puppeteer-core is not installed: run "npm ci --prefix tests/web" ' +
        '(scripts/test.sh does)');
    }
    throw error;
  }
}

function siteDir() {
  const dir = process.env.CUBARIUM_SITE_DIR || path.join(tree, 'build-web', 'site');
  for (const file of ['index.html', 'cubarium.js', 'cubarium.wasm']) {
    if (!fs.existsSync(path.join(dir, file))) {
      throw new Error(`the site is not built (${path.join(dir, file)} is missing): ` +
        'build it with "scripts/build-web.sh"');
    }
  }
  return dir;
}

function main(argv) {
  // scripts/test.sh says here why no case can run, when its set-up failed.
  if (process.env.CUBARIUM_WEB_SETUP_FAILED) {
    console.error(`run.js: ${process.env.CUBARIUM_WEB_SETUP_FAILED}`);
    process.exitCode = 1;
    return;
  }
  if (argv[0] === '--list' || argv[0] === '--list-timed') {
    const cases = loadCases();
    const names = Object.keys(cases).filter((name) => argv[0] === '--list' || cases[name].timed);
    process.stdout.write(names.join('\n') + '\n');
    return;
  }
  const [browser, name] = argv;
  if (!browser || !name) {
    throw new Error('usage: node run.js --list | --list-timed | BROWSER CASE');
  }
  // A case that a browser's automation cannot drive names the browsers it
  // runs in, and says why it is skipped in the others (CTest: skipped).
  const run = loadCases()[name];
  if (run && run.browsers && !run.browsers.includes(browser)) {
    process.stdout.write(`${name}: skipped in ${browser}: ${run.skipReason}\n`);
    process.exitCode = skipStatus;
    return;
  }
  test(`${name}.${browser}`, { timeout: caseTimeout }, () => {
    if (!run) {
      throw new Error(`no case "${name}": see node run.js --list`);
    }
    return run({ browser, siteDir: siteDir() });
  });
}

main(process.argv.slice(2));
