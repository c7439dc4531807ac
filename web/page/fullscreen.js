// Full screen: the picture with its buttons (the page's stage) fills the
// screen, from the Full screen button or the F key, and leaves it the same
// way or by the browser's own Escape. Where the browser allows no full screen
// (a frame not allowed it, a phone's browser that keeps it for videos), the
// button is not shown.
// The browser takes Escape to leave the full screen; the key may still reach
// the page, just before or just after, and must not end the program then.
'use strict';
window.CubariumFullScreen = (function () {
  const escapeGrace = 500;

  function createFullScreen({ stage, button }) {
    let left = -Infinity;
    const available = document.fullscreenEnabled && typeof stage.requestFullscreen === 'function';
    button.hidden = !available;

    const active = () => document.fullscreenElement === stage;

    document.addEventListener('fullscreenchange', () => {
      button.setAttribute('aria-pressed', String(active()));
      if (!active()) {
        left = performance.now();
      }
    });

    function toggle() {
      if (!available) {
        return;
      }
      // Refused (no user's gesture, or the browser's own rule), it stays as it
      // is: nothing to say.
      const change = active() ? document.exitFullscreen() : stage.requestFullscreen({ navigationUI: 'hide' });
      change.catch(() => {});
    }

    return {
      toggle,
      // Whether an Escape now is the browser's, for leaving the full screen.
      ownsEscape: () => active() || performance.now() - left < escapeGrace,
    };
  }

  return { createFullScreen };
})();
