// The page in another site's frame. There the page has the keys only while
// its frame has the focus. A click would give the frame the focus, but the
// runtime's SDL takes the default action away from a mousedown on the
// canvas, the page from one on its buttons, and from a touch on the canvas:
// any press on the page takes the focus for its frame itself. Where the page
// is the window, a press gives it the focus anyway.
//
// A reader scrolling the host's page past the frame must not be caught by
// the picture: in a frame the wheel zooms only once the visitor has clicked
// or tapped into the picture, until the focus leaves the frame. A wheel
// before that shows a hint of how to zoom.
'use strict';
window.CubariumEmbedding = (function () {
  const hintShown = 2500;

  function createEmbedding({ canvas, hint }) {
    const framed = window.self !== window.top;
    let engaged = !framed;
    let hintTimer = null;

    function hideHint() {
      clearTimeout(hintTimer);
      hint.hidden = true;
    }

    function showHint() {
      hint.hidden = false;
      clearTimeout(hintTimer);
      hintTimer = setTimeout(hideHint, hintShown);
    }

    if (framed) {
      window.addEventListener('pointerdown', (event) => {
        if (!document.hasFocus()) {
          window.focus();
        }
        if (event.target === canvas) {
          engaged = true;
          hideHint();
        }
      }, true);
      window.addEventListener('blur', () => {
        engaged = false;
      });
    }

    return {
      framed,
      wheelZooms() {
        if (!engaged) {
          showHint();
        }
        return engaged;
      },
    };
  }

  return { createEmbedding };
})();
