'use strict';
// Takes the page's picture for a shared link (og:image in index.html): the
// running page in Chromium at 1200 x 630, once its world has grown a while,
// written as web/page/preview.jpg (or OUT). Needs the site (scripts/build-web.sh)
// and the harness (npm ci --prefix tests/web).
//   node tests/web/preview.js [OUT]
const fs = require('node:fs');
const path = require('node:path');
const { onRunningPage } = require('./harness/page');
const { sleep } = require('./harness/poll');

const tree = path.resolve(__dirname, '..', '..');
const size = { width: 1200, height: 630 };
const growSeconds = 8;

async function main([out = path.join(tree, 'web', 'page', 'preview.jpg')]) {
  const siteDir = process.env.CUBARIUM_SITE_DIR || path.join(tree, 'build-web', 'site');
  await onRunningPage({ browser: 'chromium', siteDir }, async (program) => {
    await sleep(growSeconds * 1000);
    fs.writeFileSync(out, await program.page.screenshot({ type: 'jpeg', quality: 70 }));
  }, { viewport: size });
  console.log(`preview.js: wrote ${out}`);
}

main(process.argv.slice(2)).catch((error) => {
  console.error(`preview.js: ${error.message}`);
  process.exitCode = 1;
});
