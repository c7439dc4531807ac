// What the program tells its page, through the Module object the page set up,
// and how the page's pointer reaches the program in its window's pixels.
/* global CubariumDrawingBuffer, pageContextLoss */
mergeInto(LibraryManager.library, {
  pageFirstFrameDrawn: function () {
    if (Module['onFirstFrame']) {
      Module['onFirstFrame']();
    }
  },

  pageStatusChanged: function (paused, lifeTime) {
    if (Module['onStatus']) {
      Module['onStatus']({ paused: !!paused, lifeTime: lifeTime >>> 0 });
    }
  },

  // A lost context is drawing_buffer.js's to handle, which page.js makes sure
  // of before it starts the program: the layer asks it whether the context
  // is lost, and tells it when it draws again. The layer asks at each frame:
  // a context taken away and given back between two frames is a new, empty
  // one, and the layer hears of that loss at its next question all the same.
  $pageContextLoss: { unseen: false },
  pageContextLost__deps: ['$pageContextLoss'],
  pageContextLost: function () {
    var lost = CubariumDrawingBuffer.lost() || pageContextLoss.unseen;
    pageContextLoss.unseen = false;
    return lost ? 1 : 0;
  },

  pageGraphicsRestored: function () {
    CubariumDrawingBuffer.restored();
  },

  // At the start of each frame, drawn or not: the buffer follows a change of
  // the screen's pixel ratio that the browser did not report.
  pageFrameStarts: function () {
    CubariumDrawingBuffer.followRatio(Module['canvas']);
  },

  // The program's loop waits here, its stack put aside (Asyncify), for an
  // animation frame: the browser shows what was drawn before it, at the
  // screen's own pace, and runs the page's events meanwhile. A frame drawn
  // from a timer instead lands on the screen at whichever refresh comes
  // next, some one and some three refreshes after the last.
  pageAwaitAnimationFrame__deps: ['$Browser', 'SDL_GetTicks'],
  pageAwaitAnimationFrame: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var from = _SDL_GetTicks();
      function animationFrame() {
        if (_SDL_GetTicks() - from >= ms) {
          wakeUp();
        } else {
          Browser.safeRequestAnimationFrame(animationFrame);
        }
      }
      Browser.safeRequestAnimationFrame(animationFrame);
    });
  },

  // Ends the program as any failure of the runtime does: the page shows why.
  pageGraphicsFailed: function (message) {
    abort(UTF8ToString(message));
  },

  // The runtime's SDL gives the pointer in drawing-buffer pixels, which follow
  // the screen; the program's window stays the size it opened, so the pointer
  // is given in the window's pixels instead, whatever the buffer's size. The
  // window's size is the buffer's when the program opened it, here, before
  // the buffer is fitted to the screen. SDL keeps whole pixels, and would
  // drop the fraction of every move: the pointer is the whole pixel it is in,
  // and a move the difference of two such, so that a drag turns the view as
  // far in many small moves as in one. From here on, a loss of the context is
  // also noted for the layer's next question (pageContextLost).
  pageWindowOpened__deps: ['$Browser', '$pageContextLoss'],
  pageWindowOpened: function () {
    var canvas = Module['canvas'];
    canvas.addEventListener('webglcontextlost', function () {
      pageContextLoss.unseen = true;
    });
    var width = canvas.width;
    var height = canvas.height;
    var calculate = Browser.calculateMouseEvent;
    Browser.calculateMouseEvent = function (event) {
      if (Browser.pointerLock || !/^mouse/.test(event.type)) {
        calculate(event);
        return;
      }
      var box = canvas.getBoundingClientRect();
      var x = Math.floor((event.pageX - (window.scrollX + box.left)) * (width / box.width));
      var y = Math.floor((event.pageY - (window.scrollY + box.top)) * (height / box.height));
      Browser.mouseMovementX = x - Browser.mouseX;
      Browser.mouseMovementY = y - Browser.mouseY;
      Browser.mouseX = x;
      Browser.mouseY = y;
    };
    if (typeof CubariumDrawingBuffer !== 'undefined') {
      CubariumDrawingBuffer.fit(canvas);
    }
  },
});
