'use strict';
// Offers a reload once the service worker says a newer release of the site
// has come in than the one the page runs: the worker serves the page the
// release it kept at once, and looks for a newer one only meanwhile.
(function () {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  // The note is a live region, in the page from the start so that what it
  // comes to say is announced; it shows only once it says something.
  const offer = document.getElementById('update');
  const note = document.getElementById('update-note');
  const reload = document.getElementById('update-reload');

  navigator.serviceWorker.addEventListener('message', (event) => {
    if (event.data?.type === 'cubarium-release-ready' && reload.hidden) {
      offer.dataset.offered = '';
      note.textContent = 'A new version of Cubarium has come in.';
      reload.hidden = false;
    }
  });
  reload.addEventListener('click', () => window.location.reload());
  // A release that came in before the page could hear of it.
  navigator.serviceWorker.controller?.postMessage({ type: 'cubarium-release-asked' });
})();
