'use strict';
// Measures the program's pace for bench/measure-pace.sh: on a light world,
// freshly sown, the frames a second and the intervals between generations,
// both on the program's own clock, at each pace in turn (200 ms, then 100
// and 1000). In a browser it drives the page itself:
//   node measure-pace.js BROWSER SPAN_SECONDS
// and for the native program it reads the frames that the desktop tests'
// frame log wrote ("CLOCK WORLD" lines) for one pace on its standard input:
//   node measure-pace.js frames PACE
// Prints a line a pace: PACE FRAMES FPS GENERATIONS MEDIAN-MS P95-MS MAX-MS,
// the intervals measured between the frames whose cells changed.
const path = require('node:path');
const { ProgramOnPage } = require('../tests/web/harness/page');
const { sleep } = require('../tests/web/harness/poll');
const facts = require('../tests/facts/facts.json');

const tree = path.resolve(__dirname, '..');
const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

// The figures of one pace's frames, [clock, world] each.
function figures(pace, frames) {
  const timed = frames.filter(([clock]) => clock !== null);
  const span = timed.length > 1 ? timed[timed.length - 1][0] - timed[0][0] : 0;
  const fps = span > 0 ? ((timed.length - 1) * 1000) / span : 0;
  const changes = timed.filter(([, world], at) => at > 0 && world !== timed[at - 1][1]).map(([clock]) => clock);
  const intervals = changes.slice(1).map((clock, at) => clock - changes[at]).sort((a, b) => a - b);
  const ms = (q) => (intervals.length > 0 ? String(quantile(intervals, q)) : '-');
  return [pace, timed.length, fps.toFixed(2), intervals.length, ms(0.5), ms(0.95), ms(1)].join(' ');
}

function readFrames() {
  return new Promise((resolve) => {
    let text = '';
    process.stdin.setEncoding('utf8');
    process.stdin.on('data', (chunk) => {
      text += chunk;
    });
    process.stdin.on('end', () => resolve(text.split('\n').filter((line) => line !== '')
      .map((line) => line.split(' ').map((field) => (field === '-' ? null : Number(field))))));
  });
}

// The page's frames over `spanSeconds` on a fresh world at the pace the keys
// give, as [clock, world].
async function framesAtPace(program, keys, spanSeconds) {
  for (const key of keys) {
    await program.tap(key);
    await sleep(50);
  }
  await program.tap('Return');
  await sleep(500);
  const from = (await program.frames()).length;
  await sleep(spanSeconds * 1000);
  return (await program.framesSince(from)).map(([, , , clock, world]) => [clock, world]);
}

async function measurePage(browserName, spanSeconds) {
  const siteDir = process.env.CUBARIUM_SITE_DIR || path.join(tree, 'build-web', 'site');
  const program = await ProgramOnPage.open(browserName, { siteDir, preciseTimers: true });
  try {
    if ((await program.state()) !== 'running') {
      throw new Error(`the page did not start: ${await program.message()}`);
    }
    const { defaultMs, fastestMs, slowestMs, stepMs } = facts.pace;
    const toSlowest = Array((slowestMs - fastestMs) / stepMs).fill('Down');
    const paces = [[defaultMs, []], [fastestMs, ['Up']], [slowestMs, toSlowest]];
    for (const [pace, keys] of paces) {
      process.stdout.write(`${figures(pace, await framesAtPace(program, keys, spanSeconds))}\n`);
    }
  } finally {
    await program.close();
  }
}

async function main([source, argument]) {
  if (source === 'frames') {
    process.stdout.write(`${figures(Number(argument), await readFrames())}\n`);
  } else {
    await measurePage(source, Number(argument || 6));
  }
}

main(process.argv.slice(2)).catch((error) => {
  process.stderr.write(`measure-pace.js: ${error.message}\n`);
  process.exit(1);
});
