// The keys. The runtime's SDL listens on the document and takes the default
// action away from every key it sees, so only the program's own keys may
// reach it; the page listens first, at the window, in the capture phase.
// F, which the program does not use, is the page's own: full screen.
'use strict';
window.CubariumKeys = (function () {
  const programKeys = new Set(['Enter', ' ', 'ArrowUp', 'ArrowDown', 'Home', 'Escape']);
  const scrollingKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Home']);

  // Enter and Space press the button in focus, as on any page. They must
  // reach the button, or Firefox does not press it, and go no further.
  function buttonsOwn(event) {
    return event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' ');
  }

  function isFullScreenKey(event) {
    return event.key === 'f' || event.key === 'F';
  }

  function installKeys({ input, outcome, fullScreen }) {
    function onKey(event) {
      if (input.isOwn(event) || buttonsOwn(event)) {
        return;
      }
      if (event.ctrlKey || event.altKey || event.metaKey || (event.key === 'Escape' && fullScreen.ownsEscape())) {
        event.stopImmediatePropagation();
        return;
      }
      if (event.type === 'keydown' && isFullScreenKey(event) && !event.repeat && !outcome.finished()) {
        fullScreen.toggle();
      }
      if (event.type === 'keydown' && scrollingKeys.has(event.key)) {
        event.preventDefault();
      }
      if (outcome.finished() || event.type === 'keypress' || !programKeys.has(event.key)) {
        event.stopImmediatePropagation();
      }
    }
    for (const type of ['keydown', 'keyup', 'keypress']) {
      window.addEventListener(type, onKey, true);
      for (const button of document.querySelectorAll('button')) {
        button.addEventListener(type, (event) => {
          if (buttonsOwn(event)) {
            event.stopPropagation();
          }
        });
      }
    }
  }

  return { installKeys };
})();
