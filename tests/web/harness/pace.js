'use strict';
// The program's pacing rule, judged frame by frame: the one judge of both
// suites. The web cases feed it the page's frame records; the desktop cases
// run this file, which judges the frames on its standard input:
//   node pace.js PACE WANTED < FRAMES
// FRAMES: one frame a line, "CLOCK WORLD" (the program's clock for the frame
// and a hash of the cells it drew), the runs on one world apart by an empty
// line. It prints the verdict: a line "INTERVALS NOT-SLOWER NOT-FASTER
// ENOUGH OVER" (the last two 1 or 0, `over` of the last run), and then what
// was wrong with a frame, if anything was.
const facts = require('../../facts/facts.json');

const { frameFloorMs, fastestMs } = facts.pace;

// A frame comes at least the floor after the one before, on the program's
// own clock. It computes a generation when at least the pace has passed
// since the interval last restarted, which it does at every frame that found
// it due. Where the frames come, however late, the generations must come
// exactly there, so a busy machine changes which frames are judged, never
// the verdict. A generation shows as a change of the drawn cells. One that
// changes nothing is of a world that stands still, and it then stands still
// for good: a change after one is a generation missed where it was due.
class PaceJudge {
  constructor(pace) {
    this.pace = pace;
    this.world = undefined;
    this.restart = null;
    this.firstClock = null;
    this.lastClock = null;
    this.still = null;
    this.stillClock = null;
    this.intervals = 0;
    // Frames that tell this pace from the next step slower (a generation
    // sooner than that step's) and from the next step faster (a frame, in
    // a world that went on changing, with none where that step had one).
    this.notSlower = 0;
    this.notFaster = 0;
    this.fasterWouldHave = false;
  }

  // The frame's verdict: null, or what was wrong with it.
  see(clock, world) {
    if (clock === null) {
      return 'a frame came with no reading of the program\'s clock';
    }
    if (this.lastClock !== null && clock - this.lastClock < frameFloorMs) {
      return `a frame ${clock - this.lastClock} ms after the previous one, under the ${frameFloorMs} ms floor`;
    }
    const changed = this.world !== undefined && world !== this.world;
    this.world = world;
    this.firstClock ??= clock;
    this.lastClock = clock;
    if (this.restart === null) {
      // A fresh seed always changes in its first generation.
      this.restart = changed ? clock : null;
      return null;
    }
    if (changed && this.still !== null) {
      return `no generation at the frame ${this.still} ms after the previous one, at a pace of ${this.pace} ms, ` +
        `yet the world changed ${clock - this.stillClock} ms later`;
    }
    const since = clock - this.restart;
    if (since < this.pace) {
      this.fasterWouldHave ||= since >= this.pace - facts.pace.stepMs;
      return changed ? `a generation ${since} ms after the previous one, at a pace of ${this.pace} ms` : null;
    }
    this.restart = clock;
    if (!changed) {
      this.stillClock ??= clock;
      this.still ??= since;
      this.fasterWouldHave = false;
      return null;
    }
    ++this.intervals;
    this.notSlower += since < this.pace + facts.pace.stepMs ? 1 : 0;
    this.notFaster += this.fasterWouldHave ? 1 : 0;
    this.fasterWouldHave = false;
    return null;
  }

  // Whether the run is over: two paces on from where the world stood still,
  // long enough for a generation missed there to show, or from the start of
  // a world that may have stood still before it.
  over() {
    if (this.still !== null) {
      return this.lastClock - this.stillClock >= 2 * this.pace;
    }
    return this.restart === null && this.firstClock !== null && this.lastClock - this.firstClock >= 2 * this.pace;
  }
}

// Whether the runs judged so far (`total`, with the run being judged added
// on) are enough: `wanted` intervals between generations, and frames that
// told the pace from its neighbours (at the fastest pace there is none
// faster).
function judgedEnough(pace, wanted, total) {
  return total.intervals >= wanted && total.notSlower > 0 && (pace === fastestMs || total.notFaster > 0);
}

const sum = (total, judge) => ({
  intervals: total.intervals + judge.intervals,
  notSlower: total.notSlower + judge.notSlower,
  notFaster: total.notFaster + judge.notFaster,
});

// Judges runs of frames, [clock, world] each, at `pace` until `wanted`
// intervals have been judged; each run ends where it is over.
function judgeRuns(pace, wanted, runs) {
  let total = { intervals: 0, notSlower: 0, notFaster: 0 };
  let judge = null;
  for (const run of runs) {
    judge = new PaceJudge(pace);
    for (const [clock, world] of run) {
      const fault = judge.see(clock, world);
      if (fault) {
        return { fault, ...sum(total, judge), enough: false, over: false };
      }
      if (judge.over() || judgedEnough(pace, wanted, sum(total, judge))) {
        break;
      }
    }
    total = sum(total, judge);
  }
  return { fault: null, ...total, enough: judgedEnough(pace, wanted, total), over: judge !== null && judge.over() };
}

function judgeStandardInput(pace, wanted) {
  let text = '';
  process.stdin.setEncoding('utf8');
  process.stdin.on('data', (chunk) => {
    text += chunk;
  });
  process.stdin.on('end', () => {
    const frame = (line) => line.split(' ').map((field) => (field === '-' ? null : Number(field)));
    const runs = text.split(/\n\n/).map((run) => run.split('\n').filter((line) => line !== '').map(frame));
    const verdict = judgeRuns(pace, wanted, runs);
    const flags = [verdict.enough, verdict.over].map(Number);
    console.log([verdict.intervals, verdict.notSlower, verdict.notFaster, ...flags].join(' '));
    if (verdict.fault) {
      console.log(verdict.fault);
    }
  });
}

if (require.main === module) {
  judgeStandardInput(Number(process.argv[2]), Number(process.argv[3]));
}

module.exports = { PaceJudge, judgedEnough };
