// The page's state as its body shows it (data-state and the message), and
// how the page ends: on the program's end, on an error nobody caught, or
// when it cannot start; the Reload button it then offers.
'use strict';
window.CubariumOutcome = (function () {
  function createOutcome({ message, progress, reload, controls }) {
    let finished = false;
    let started = false;
    const endings = [];

    function show(state, text) {
      document.body.dataset.state = state;
      message.textContent = text;
    }

    // Ends the page in a state it does not leave; `reloadHelps` offers a
    // reload.
    function settle(state, text, reloadHelps = true) {
      if (finished) {
        return false;
      }
      finished = true;
      for (const ending of endings) {
        ending();
      }
      const hadFocus = controls.includes(document.activeElement);
      for (const button of controls) {
        button.disabled = true;
      }
      progress.hidden = true;
      show(state, text);
      reload.hidden = !reloadHelps;
      if (hadFocus && reloadHelps) {
        reload.focus();
      }
      return true;
    }

    function reason(what) {
      return String(what).trim().replace(/\.$/, '');
    }

    function failed(text) {
      if (settle('failed', text)) {
        console.error(text);
      }
    }

    function loadFailed(what) {
      failed('Cubarium could not be loaded: ' + reason(what) + '. Reload the page to try again.');
    }

    function stopped(what) {
      failed('Cubarium stopped on an error: ' + reason(what) + '. Reload the page to start it again.');
    }

    function errorOf(thrown) {
      if (thrown && thrown.name === 'ExitStatus') {
        return null;
      }
      if (!(thrown instanceof Error)) {
        return String(thrown);
      }
      return thrown.name === 'Error' ? thrown.message : thrown.name + ': ' + thrown.message;
    }

    // Before the program has started, a failure is one of loading it.
    function failure(thrown) {
      const what = errorOf(thrown);
      if (what !== null) {
        (started ? stopped : loadFailed)(what);
      }
    }

    // A page that cannot start at all, where no reload can help.
    function cannotStart(state, text) {
      settle(state, text, false);
      console.error(text);
    }

    // An error nobody caught ends the page with its message, and the browser
    // does not report it again on the console.
    window.addEventListener('error', (event) => {
      event.preventDefault();
      failure(event.error || event.message);
    });
    window.addEventListener('unhandledrejection', (event) => {
      event.preventDefault();
      failure(event.reason);
    });
    reload.addEventListener('click', () => window.location.reload());

    return {
      show, settle, failure, loadFailed, stopped, cannotStart,
      finished: () => finished,
      // The program runs: a failure from now on is one of the program.
      programStarted() {
        started = true;
      },
      // `ending` is called once, when the page ends.
      onEnd(ending) {
        endings.push(ending);
      },
      showReload() {
        reload.hidden = false;
      },
      hideReload() {
        reload.hidden = true;
      },
    };
  }

  return { createOutcome };
})();
