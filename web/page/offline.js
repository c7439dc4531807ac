'use strict';
// Makes the page work offline and installable: registers the service worker
// (sw.js) once the program has drawn its first frame.
(function () {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  // Only a page that runs is worth keeping: waiting for the first frame keeps
  // the worker's download of the site off the first load's own, and away
  // from browsers that cannot run the program anyway.
  function register() {
    // Without a worker the page still runs, only not offline: nothing to say.
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(() => {});
  }

  function running() {
    return document.body && document.body.dataset.state === 'running';
  }

  function whenRunning() {
    if (running()) {
      register();
      return;
    }
    const watch = new MutationObserver(() => {
      if (running()) {
        watch.disconnect();
        register();
      }
    });
    watch.observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
  }

  if (document.body) {
    whenRunning();
  } else {
    document.addEventListener('DOMContentLoaded', whenRunning);
  }
})();
