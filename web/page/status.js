// The program's status beside the picture, whether it is paused and its
// pace, shown at once; and told to a screen reader once it settles, so that
// a burst of presses makes one announcement of where they led.
'use strict';
window.CubariumStatus = (function () {
  const settleTime = 500;

  function paceOf({ lifeTime }) {
    return lifeTime + ' ms between generations';
  }

  // What changed from `before` to `now`, in words, or null.
  function changeOf(before, now) {
    if (now.paused !== before.paused) {
      return now.paused ? 'Paused' : 'Running, ' + paceOf(now);
    }
    return now.lifeTime !== before.lifeTime ? paceOf(now) : null;
  }

  function createStatus({ pauseButton, pausedNote, pace, announcement }) {
    // The status last announced, or at the start the program's first.
    let told = null;
    let latest = null;
    let timer = null;

    function announce() {
      const change = changeOf(told, latest);
      told = latest;
      if (change !== null) {
        announcement.textContent = change;
      }
    }

    function show(now) {
      pauseButton.setAttribute('aria-pressed', String(now.paused));
      pausedNote.hidden = !now.paused;
      pace.textContent = paceOf(now);
      if (told === null) {
        told = now;
        return;
      }
      latest = now;
      clearTimeout(timer);
      timer = setTimeout(announce, settleTime);
    }

    return { show };
  }

  return { createStatus };
})();
