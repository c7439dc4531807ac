// What the program tells its page, through the Module object the page set up.
mergeInto(LibraryManager.library, {
  pageFirstFrameDrawn: function () {
    if (Module['onFirstFrame']) {
      Module['onFirstFrame']();
    }
  },
});
