'use strict';
// A visitor's hand on the page, at points of the window's viewport: clicks,
// taps, keys and wheel clicks. In Chromium, its automation's input, which
// goes the way of a visitor's. In Firefox, real pointer, wheel and keys
// (xdotool) on a headed window: its headless automation never moves the
// focus from one frame to another, not even for a click on a frame's plain
// text, and what it sends carries no user activation, which full screen
// needs.
const { execFileSync } = require('node:child_process');
const { patience } = require('./page');
const { poll } = require('./poll');

const xKeys = { ' ': 'space', ArrowDown: 'Down', ArrowUp: 'Up', Home: 'Home', Escape: 'Escape', f: 'f' };

async function xWindowOf(pid) {
  const search = () => {
    try {
      return execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(pid)]).toString().split('\n')[0];
    } catch (error) {
      return error;
    }
  };
  const found = await poll(search, (now) => typeof now === 'string', patience.load);
  if (typeof found !== 'string') {
    throw new Error(`no window of the browser's on the X server: ${found.message}`);
  }
  return found;
}

// The hand for the program's browser; in Firefox its window must be headed.
async function handOn(program) {
  const { page } = program;
  if (program.name === 'chromium') {
    return {
      click: (x, y) => page.mouse.click(x, y),
      tap: (x, y) => page.touchscreen.tap(x, y),
      press: (key) => page.keyboard.press(key),
      // One click of the wheel, down (1) or up (-1), where the pointer is.
      wheel: async (x, y, direction) => {
        await page.mouse.move(x, y);
        await page.mouse.wheel({ deltaY: direction * 120 });
      },
    };
  }
  const xdotool = (...args) => execFileSync('xdotool', args.map(String));
  xdotool('windowfocus', '--sync', await xWindowOf(program.session.browser.process().pid));
  const onScreen = async (x, y) => {
    const [left, top] = await page.evaluate(() => [window.mozInnerScreenX, window.mozInnerScreenY]);
    return [Math.round(left + x), Math.round(top + y)];
  };
  return {
    click: async (x, y) => xdotool('mousemove', '--sync', ...await onScreen(x, y), 'click', '1'),
    press: async (key) => xdotool('key', xKeys[key]),
    // X's buttons 4 and 5 are the wheel's clicks up and down.
    wheel: async (x, y, direction) => xdotool('mousemove', '--sync', ...await onScreen(x, y), 'click',
      direction > 0 ? '5' : '4'),
  };
}

module.exports = { handOn };
