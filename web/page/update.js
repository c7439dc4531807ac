'use strict';
// Offers a reload once the service worker says a newer release of the site
// has come in than the one the page runs: the worker serves the page the
// release it kept at once, and looks for a newer one only meanwhile.
(function () {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  const offer = document.getElementById('update');
  const reload = document.getElementById('update-reload');

  navigator.serviceWorker.addEventListener('message', (event) => {
    if (event.data?.type === 'cubarium-release-ready' && offer.hidden) {
      offer.hidden = false;
    }
  });
  reload.addEventListener('click', () => window.location.reload());
  // A release that came in before the page could hear of it.
  navigator.serviceWorker.controller?.postMessage({ type: 'cubarium-release-asked' });
})();
