// The program's status beside the picture: whether it is paused, and its
// pace.
'use strict';
window.CubariumStatus = (function () {
  function createStatus({ pauseButton, pausedNote, pace }) {
    function show({ paused, lifeTime }) {
      pauseButton.setAttribute('aria-pressed', String(paused));
      pausedNote.hidden = !paused;
      pace.textContent = lifeTime + ' ms between generations';
    }
    return { show };
  }

  return { createStatus };
})();
