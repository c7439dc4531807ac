'use strict';
// Waiting on the page: every case asks it something again and again until the
// answer is the one wanted or the time allowed has run out.
const pollStep = 50;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Calls `read` until what it gives is `wanted` or `limit` ms have passed,
// `step` ms apart; the result is the last value read, wanted or not, for the
// caller's assertion to show. `read` runs at least once, however small the
// limit.
async function poll(read, wanted, limit, step = pollStep) {
  const deadline = Date.now() + limit;
  for (;;) {
    const value = await read();
    if (wanted(value) || Date.now() >= deadline) {
      return value;
    }
    await sleep(step);
  }
}

module.exports = { poll, sleep };
