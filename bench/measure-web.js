'use strict';
// Measures the page in one browser for bench/measure-web.sh: lets the world
// grow (sowing it anew if it dies out), then over a span counts the
// program's frames, the cells they showed, how long each frame's drawing took in the page (from
// its clear to the end of its last draw call), and the CPU time that the
// browser's processes (and the virtual X server Firefox draws through, in
// XVFB_PID) spent, and in Chromium the page thread's busy time. RATIO is the
// screen's device pixel ratio (default 1); THROTTLE, in Chromium, slows the
// page's own thread that many times (DevTools' CPU throttling; default 1),
// as on a slower processor. Prints one line of figures:
//   fps live draw-median-ms draw-p95-ms cpu-s-per-s x-cpu-s-per-s processes
//   page-thread-busy-ms-per-frame page-thread-cpu-ms-per-frame buffer-width
//   drawn-per-s shown-per-s gaps-1 gaps-2 gaps-3 gaps-4+
// (busy: the tasks the page thread ran, waits on the GPU process included,
// from Chromium's DevTools, "-" elsewhere; cpu: the CPU time of that thread;
// drawn: the frames the page drew, per second.)
//   node bench/measure-web.js BROWSER GROW_SECONDS SPAN_SECONDS [RATIO [THROTTLE]]
// WINDOW, WIDTHxHEIGHT in CSS pixels, sets the window's size (default
// 1400x1000): the picture, and so the buffer, grows with it. STILL=1
// measures the world paused with the spin held, as a visitor leaves it.
// SHOWN=1, in Chromium, also records a trace over the span and counts the
// frames the compositor put on the screen (viz's Display::DrawAndSwap) and
// the gaps between them in refreshes of the screen (the begin-frame ticks,
// DelayBasedBeginFrameSource::OnTimerTick): shown-per-s and how many gaps
// were one, two, three and four or more refreshes long ("-" without it).
// The trace costs CPU time of its own: the CPU figures of such a run are
// not the page's alone.
const fs = require('node:fs');
const path = require('node:path');
const { ProgramOnPage } = require('../tests/web/harness/page');
const { sleep } = require('../tests/web/harness/poll');

const tree = path.resolve(__dirname, '..');
// USER_HZ, which /proc counts in: 100 on every Linux this runs on.
const ticksPerSecond = 100;

function stat(pid) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = line.slice(line.lastIndexOf(')') + 2).split(' ');
    return { ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / ticksPerSecond };
  } catch {
    return null;
  }
}

// CPU seconds of the page's own thread: the main thread of each process that
// runs pages (Chromium's renderers, Firefox's tabs), whose thread id is the
// process's id.
const pageProcessKinds = new Set(['renderer', 'tab']);

function pageThreads(members) {
  const threads = new Map();
  for (const pid of members.keys()) {
    if (pageProcessKinds.has(kindOf(pid))) {
      const thread = stat(`${pid}/task/${pid}`);
      if (thread) {
        threads.set(pid, thread.cpu);
      }
    }
  }
  return threads;
}

// The busiest page thread's CPU seconds between two readings.
function pageThreadSpent(before, after) {
  let most = 0;
  for (const [pid, cpu] of after) {
    if (before.has(pid)) {
      most = Math.max(most, cpu - before.get(pid));
    }
  }
  return most;
}

// The process and all its descendants, with the CPU seconds each has spent.
function treeOf(root) {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (/^\d+$/.test(name)) {
      const found = stat(name);
      if (found) {
        parents.set(Number(name), found);
      }
    }
  }
  const members = new Map([[root, parents.get(root)?.cpu ?? 0]]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, { ppid, cpu }] of parents) {
      if (!members.has(pid) && members.has(ppid)) {
        members.set(pid, cpu);
        grown = true;
      }
    }
  }
  return members;
}

// CPU seconds spent between two readings by the processes in both, in all
// and by kind of process.
function spent(before, after) {
  const byKind = {};
  let total = 0;
  for (const [pid, cpu] of after) {
    if (before.has(pid)) {
      const kind = kindOf(pid);
      byKind[kind] = (byKind[kind] || 0) + cpu - before.get(pid);
      total += cpu - before.get(pid);
    }
  }
  return { total, byKind };
}

// What a browser's process does, from its command line: Chromium's --type=
// (renderer, gpu-process, ...), Firefox's -contentproc kind (tab, gpu, ...),
// else the browser's main process.
function kindOf(pid) {
  let words;
  try {
    // Chromium rewrites its command line as one string, spaces and all.
    words = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/).filter(Boolean);
  } catch {
    return 'gone';
  }
  const type = words.find((word) => word.startsWith('--type='));
  if (type) {
    return type.slice('--type='.length);
  }
  const content = words.indexOf('-contentproc');
  return content >= 0 ? words[words.length - 1] : 'main';
}

// Cells shown per frame, on average: each live cell is six quads, twelve
// triangles.
const cellsPerFrame = (frames) =>
  frames.reduce((sum, [, , corners]) => sum + corners / 36, 0) / Math.max(frames.length, 1);

// Cells shown per frame over the last second.
async function liveNow(program) {
  const since = (await program.pageTime()) - 1000;
  return cellsPerFrame((await program.frames()).filter(([start]) => start >= since));
}

// Lets the world grow; a quarter of seeds die out early, and one that has
// not grown past a light world is sown anew (Return) and grown again, twice
// at most.
async function growSteadyWorld(program, growSeconds) {
  for (let attempt = 0; ; ++attempt) {
    await sleep(growSeconds * 1000);
    if (attempt === 2 || (await liveNow(program)) >= 1000) {
      return;
    }
    await program.tap('Return');
  }
}

// The page thread's busy time so far in seconds (the tasks it ran, its
// scripts, the program and its WebGL calls among them), from Chromium's
// DevTools; null in a browser that does not offer it.
async function pageThreadSeconds(client) {
  if (!client) {
    return null;
  }
  const { metrics } = await client.send('Performance.getMetrics');
  return metrics.find(({ name }) => name === 'TaskDuration').value;
}

async function devTools(program, browserName, throttle) {
  if (browserName !== 'chromium') {
    if (throttle !== 1) {
      throw new Error('CPU throttling needs Chromium\'s DevTools protocol');
    }
    return null;
  }
  const client = await program.page.createCDPSession();
  await client.send('Performance.enable');
  await client.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  return client;
}

// The trace's events over the span, from Chromium's DevTools.
async function startTrace(client) {
  const events = [];
  client.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  await client.send('Tracing.start', {
    traceConfig: { includedCategories: ['viz'], excludedCategories: ['*'] },
    transferMode: 'ReportEvents',
  });
  return async () => {
    const complete = new Promise((resolve) => client.once('Tracing.tracingComplete', resolve));
    await client.send('Tracing.end');
    await complete;
    return events;
  };
}

// The frames the compositor showed, per second of the span, and the gaps
// between them counted in the screen's refreshes: the ticks that came after
// one frame until the next.
function shownFrames(events) {
  const times = (name) => events.filter((event) => event.name === name && event.ph === 'X')
    .map((event) => event.ts).sort((a, b) => a - b);
  const shown = times('Display::DrawAndSwap');
  const ticks = times('DelayBasedBeginFrameSource::OnTimerTick');
  const gaps = [0, 0, 0, 0];
  let tick = 0;
  for (let at = 1; at < shown.length; ++at) {
    while (tick < ticks.length && ticks[tick] <= shown[at - 1]) {
      ++tick;
    }
    let refreshes = 0;
    while (tick + refreshes < ticks.length && ticks[tick + refreshes] <= shown[at]) {
      ++refreshes;
    }
    gaps[Math.min(Math.max(refreshes, 1), 4) - 1] += 1;
  }
  const seconds = (shown[shown.length - 1] - shown[0]) / 1e6;
  return { perSecond: (shown.length - 1) / seconds, gaps };
}

// "-" when there is none: a still page draws no frame.
const quantile = (sorted, q) =>
  (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(2) : '-');

async function measure(browserName, growSeconds, spanSeconds, ratio, throttle) {
  const siteDir = process.env.CUBARIUM_SITE_DIR || path.join(tree, 'build-web', 'site');
  const [width, height] = (process.env.WINDOW || '1400x1000').split('x').map(Number);
  const viewport = { width, height, deviceScaleFactor: ratio };
  const program = await ProgramOnPage.open(browserName, { siteDir, preciseTimers: true, viewport });
  try {
    if ((await program.state()) !== 'running') {
      throw new Error(`the page did not start: ${await program.message()}`);
    }
    const traced = process.env.SHOWN === '1';
    if (traced && browserName !== 'chromium') {
      throw new Error('the shown frames are counted in Chromium\'s trace');
    }
    const client = await devTools(program, browserName, throttle);
    await growSteadyWorld(program, growSeconds);
    if (process.env.STILL === '1') {
      await program.tap('Space');
      await program.hold('mouse');
      await sleep(1000);
    }
    const endTrace = traced ? await startTrace(client) : null;
    const root = program.session.browser.process().pid;
    const xServer = Number(process.env.XVFB_PID || 0);
    const wall0 = Date.now();
    const page0 = await program.pageTime();
    const cpu0 = treeOf(root);
    const pageCpu0 = pageThreads(cpu0);
    const x0 = xServer ? stat(xServer).cpu : 0;
    const thread0 = await pageThreadSeconds(client);
    await sleep(spanSeconds * 1000);
    const shown = endTrace ? shownFrames(await endTrace()) : null;
    const thread1 = await pageThreadSeconds(client);
    const cpu1 = treeOf(root);
    const pageCpu1 = pageThreads(cpu1);
    const x1 = xServer ? stat(xServer).cpu : 0;
    const page1 = await program.pageTime();
    const wall = (Date.now() - wall0) / 1000;

    const frames = (await program.frames()).filter(([start]) => start >= page0 && start < page1);
    const drawn = frames.filter(([, end]) => end !== null).length;
    const draws = frames.filter(([, end]) => end !== null).map(([start, end]) => end - start)
      .sort((a, b) => a - b);
    const live = cellsPerFrame(frames);
    const fps = frames.length / ((page1 - page0) / 1000);
    const cpu = spent(cpu0, cpu1);
    process.stderr.write(`${browserName}: CPU seconds per second by process: ${Object.entries(cpu.byKind)
      .sort(([, a], [, b]) => b - a).map(([kind, seconds]) => `${kind} ${(seconds / wall).toFixed(2)}`)
      .join(', ')}\n`);
    process.stdout.write([
      fps.toFixed(2), live.toFixed(0), quantile(draws, 0.5), quantile(draws, 0.95),
      (cpu.total / wall).toFixed(3), ((x1 - x0) / wall).toFixed(3), cpu1.size,
      thread0 === null ? '-' : (((thread1 - thread0) * 1000) / frames.length).toFixed(2),
      ((pageThreadSpent(pageCpu0, pageCpu1) * 1000) / frames.length).toFixed(2),
      (await program.canvas()).width,
      (drawn / ((page1 - page0) / 1000)).toFixed(2),
      ...(shown ? [shown.perSecond.toFixed(2), ...shown.gaps] : ['-', '-', '-', '-', '-']),
    ].join(' ') + '\n');
  } finally {
    await program.close();
  }
}

const [browserName, grow, span, ratio, throttle] = process.argv.slice(2);
measure(browserName, Number(grow || 20), Number(span || 10), Number(ratio || 1), Number(throttle || 1)).catch((error) => {
  process.stderr.write(`measure-web.js: ${error.message}\n`);
  process.exit(1);
});
