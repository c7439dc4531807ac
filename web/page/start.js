// Starting the program: the runtime (cubarium.js) with the page's Module
// object, its WebAssembly made of the download loader.js started.
'use strict';
window.CubariumStart = (function () {
  // Back and forward. The runtime's SDL would end the program on `unload`,
  // when the program has nothing left to do: such a handler only keeps the
  // browser from keeping the page, running world and all, for the Back
  // button. The page lets no script of the program add one.
  function refuseUnloadHandlers() {
    const add = window.addEventListener;
    window.addEventListener = function addListener(type, ...rest) {
      if (type !== 'unload') {
        add.call(this, type, ...rest);
      }
    };
  }

  // Starts the program of `program` (CubariumLoader.fetchProgram's) with
  // `hooks`, the rest of its Module object; `outcome` hears of a failure.
  function startProgram({ program, outcome, hooks }) {
    window.Module = {
      ...hooks,
      instantiateWasm(imports, receive) {
        program.instantiate(imports)
          .then((result) => receive(result.instance, result.module))
          .catch(outcome.failure);
        return {};
      },
      // Given this, the runtime starts the program in a task after the one
      // that instantiates it.
      setStatus() {},
    };
    refuseUnloadHandlers();
    const script = document.createElement('script');
    script.src = 'cubarium.js';
    script.onerror = () => outcome.loadFailed('cubarium.js could not be fetched');
    document.body.appendChild(script);
  }

  return { startProgram };
})();
