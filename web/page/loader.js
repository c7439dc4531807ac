'use strict';
// Loading the program without holding the page: the graphics warmed up on a
// thread of their own (this script again, run as a worker), cubarium.wasm
// compiled by the browser as its bytes come in, with the bar counting them,
// and a download that stalls said so, with a way to try again.

// The first WebGL context a page makes has the browser start its graphics
// (in Chromium, a GPU process's context, a few hundred milliseconds), and
// the page's thread waits for it. Made first in a worker, that wait is the
// worker's: the page's own context then comes at once.
function cubariumWarmUp() {
  try {
    new OffscreenCanvas(1, 1).getContext('webgl');
  } finally {
    postMessage('warm');
  }
}

if (typeof window === 'undefined') {
  cubariumWarmUp();
} else {
  window.CubariumLoader = cubariumLoader();
}

function cubariumLoader() {
  // A download that has brought nothing for this long has stalled.
  const stallPatience = 10000;
  // Past this the warm-up is not waited for: the page makes its context
  // anyway, only on its own thread.
  const warmUpPatience = 5000;

  function warmGraphics() {
    if (typeof Worker !== 'function' || typeof OffscreenCanvas !== 'function') {
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      let worker = null;
      let timer = null;
      const done = () => {
        clearTimeout(timer);
        worker?.terminate();
        resolve();
      };
      try {
        worker = new Worker('loader.js');
      } catch {
        done();
        return;
      }
      worker.onmessage = done;
      worker.onerror = done;
      timer = setTimeout(done, warmUpPatience);
    });
  }

  // A task of its own, after the browser has had the chance to paint.
  function nextTask() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      requestAnimationFrame(() => channel.port2.postMessage(null));
    });
  }

  // Content-Length gives the number of the .wasm's bytes only when the host
  // sends them as they are: a host that compresses them counts the
  // compressed bytes there, and fetch hands over the decoded ones. Without a
  // number the bar only says that it loads.
  function decodedLength(response) {
    const encoding = (response.headers.get('content-encoding') || 'identity').trim().toLowerCase();
    const length = Number(response.headers.get('content-length'));
    return encoding === 'identity' && Number.isSafeInteger(length) && length > 0 ? length : null;
  }

  // The stall's message and its button, in place of the loading message
  // while it lasts; a page that has settled otherwise meanwhile (no WebGL,
  // say) keeps what it says.
  function stallNotice() {
    const message = document.getElementById('message');
    const retry = document.getElementById('retry');
    const loadingText = message.textContent;
    return {
      show(onRetry) {
        if (document.body.dataset.state !== 'loading') {
          return;
        }
        document.body.dataset.state = 'stalled';
        message.textContent = 'The download of Cubarium has stalled: nothing has come in for ' +
          `${stallPatience / 1000} seconds.`;
        retry.hidden = false;
        retry.onclick = onRetry;
      },
      hide() {
        if (document.body.dataset.state === 'stalled') {
          document.body.dataset.state = 'loading';
          message.textContent = loadingText;
        }
        retry.hidden = true;
        retry.onclick = null;
      },
    };
  }

  // One download of the program, compiled as it comes in: its bytes pass
  // through a stream of the page's own, which counts them on the bar and
  // watches for a stall. `abandoned` settles when the visitor, told of a
  // stall, tries again: the download is dropped, and its compile is left
  // waiting for bytes that never come, which fails nothing and says nothing
  // (an error in the stream would, in one browser, on the console).
  function attempt(url, progress, notice) {
    const controller = new AbortController();
    let reader = null;
    let stalled = null;
    let giveUp;
    const abandoned = new Promise((resolve) => {
      giveUp = resolve;
    });
    const dropped = () => controller.signal.aborted;
    const drop = () => {
      notice.hide();
      if (reader) {
        reader.cancel().catch(() => {});
      }
      controller.abort();
      giveUp();
    };
    const watch = () => {
      clearTimeout(stalled);
      notice.hide();
      stalled = setTimeout(() => notice.show(drop), stallPatience);
    };
    const finish = () => {
      clearTimeout(stalled);
      if (!dropped()) {
        notice.hide();
      }
    };
    const compiled = (async () => {
      watch();
      const response = await fetch(url, { signal: controller.signal });
      if (!response.ok) {
        throw new Error(`${url}: HTTP ${response.status} ${response.statusText}`);
      }
      const total = decodedLength(response);
      progress.removeAttribute('value');
      if (total !== null) {
        progress.max = total;
        progress.value = 0;
      }
      let received = 0;
      reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(stream) {
          const { done, value } = await reader.read();
          if (dropped()) {
            return new Promise(() => {});
          }
          if (done) {
            clearTimeout(stalled);
            stream.close();
            return undefined;
          }
          watch();
          received += value.length;
          if (total !== null) {
            progress.value = Math.min(received, total);
          }
          stream.enqueue(value);
          return undefined;
        },
      });
      return WebAssembly.compileStreaming(new Response(counted, { headers: { 'content-type': 'application/wasm' } }));
    })().catch((error) => (dropped() ? new Promise(() => {}) : Promise.reject(error)));
    compiled.then(finish, finish);
    return { compiled, abandoned };
  }

  // The program's module, compiled; a stalled download the visitor starts
  // again is fetched anew.
  async function compileProgram(url, progress) {
    const notice = stallNotice();
    for (;;) {
      const current = attempt(url, progress, notice);
      const abandoned = current.abandoned.then(() => null);
      const module = await Promise.race([current.compiled, abandoned]);
      if (module !== null) {
        return module;
      }
    }
  }

  // Starts the download at once; `instantiate` makes the program of it with
  // the runtime's imports once they are known.
  function fetchProgram(url, progress) {
    const compiled = compileProgram(url, progress);
    // Its failure is told by `instantiate`, if the page gets that far.
    compiled.catch(() => {});
    return {
      async instantiate(imports) {
        const module = await compiled;
        return { module, instance: await WebAssembly.instantiate(module, imports) };
      },
    };
  }

  return { warmGraphics, nextTask, fetchProgram };
}
