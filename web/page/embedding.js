// The page in another site's frame. There the page has the keys only while
// its frame has the focus. A click would give the frame the focus, but the
// runtime's SDL takes the default action away from a mousedown on the
// canvas, the page from one on its buttons, and from a touch on the canvas:
// any press on the page takes the focus for its frame itself. Where the page
// is the window, a press gives it the focus anyway.
'use strict';
window.CubariumEmbedding = (function () {
  function installEmbedding() {
    const framed = window.self !== window.top;
    function takeFocus() {
      if (!document.hasFocus()) {
        window.focus();
      }
    }
    if (framed) {
      window.addEventListener('pointerdown', takeFocus, true);
    }
    return { framed };
  }

  return { installEmbedding };
})();
