// Graphics the browser took away: the page says that the picture comes back
// by itself, and after a while that a reload is needed.
'use strict';
window.CubariumLostGraphics = (function () {
  // How long the browser may keep the graphics before the page stops
  // promising that they come back.
  const graphicsPatience = 10000;

  function createLostGraphics(outcome) {
    let timer = null;
    outcome.onEnd(() => clearTimeout(timer));

    function lost() {
      if (outcome.finished()) {
        return;
      }
      outcome.show('graphics-lost', 'The browser has taken the graphics away. The picture comes back by itself.');
      clearTimeout(timer);
      timer = setTimeout(() => {
        outcome.show('graphics-lost', 'The graphics have not come back. Reload the page to start Cubarium again.');
        outcome.showReload();
      }, graphicsPatience);
    }

    function restored() {
      if (outcome.finished()) {
        return;
      }
      clearTimeout(timer);
      outcome.hideReload();
      outcome.show('running', '');
    }

    return { lost, restored };
  }

  return { createLostGraphics };
})();
