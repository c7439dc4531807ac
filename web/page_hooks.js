// What the program tells its page, through the Module object the page set up,
// and how the page's pointer reaches the program in its window's pixels.
/* global CubariumDrawingBuffer */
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

  pageGraphicsRestored: function () {
    if (Module['onGraphicsRestored']) {
      Module['onGraphicsRestored']();
    }
  },

  pageGraphicsLost: function () {
    return GLctx.isContextLost() ? 1 : 0;
  },

  // At the start of each frame: whether the context is lost, once the buffer
  // has followed a change of the screen's pixel ratio that the browser did
  // not report.
  pageFrameStarts: function () {
    if (typeof CubariumDrawingBuffer !== 'undefined') {
      CubariumDrawingBuffer.followRatio(Module['canvas']);
    }
    return GLctx.isContextLost() ? 1 : 0;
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
  // far in many small moves as in one.
  pageWindowOpened__deps: ['$Browser'],
  pageWindowOpened: function () {
    var canvas = Module['canvas'];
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
