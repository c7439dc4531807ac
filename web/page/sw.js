'use strict';
// The site's service worker: keeps the last complete release of the site so
// that the page loads and runs with no network, serves a visit the release
// kept at once while it looks on the host for a newer one, tells the page
// when one has come in, and serves every load all its files from one
// release.
//
// A release is the list the build writes into release.json: every file of the
// site with its SHA-256. It is kept only once every file has come in and
// matches its sum, so a download cut off half way, or a host that changes
// releases during it, leaves the last complete release in place. Each page
// is bound to the release its HTML came from, and its later requests are
// answered from that release even after a newer one has come in.

const scope = new URL(self.registration.scope);
// Caches belong to the whole origin: the scope keeps apart two copies of the
// site hosted under different paths of one host.
const prefix = `cubarium ${scope.pathname} `;
const stateCache = `${prefix}state`;
const releaseCache = (id) => `${prefix}release ${id}`;
const currentKey = new URL('.cubarium/current', scope).href;
const bindingPrefix = new URL('.cubarium/client/', scope).href;
const downloadPrefix = new URL('.cubarium/download/', scope).href;
const pageUrl = new URL('index.html', scope).href;

// A page's binding is kept this long even before the page shows up among
// the worker's clients, which it does only once its HTML has arrived.
const bindingGrace = 60000;
// A release being downloaded, maybe by another copy of the worker (an older
// one still answering a visit while a newer one starts), is kept this long.
const downloadGrace = 300000;

const installing = new Map();
const bindings = new Map();

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function readState(key) {
  const response = await (await caches.open(stateCache)).match(key);
  return response ? response.json() : null;
}

async function writeState(key, value) {
  const cache = await caches.open(stateCache);
  await cache.put(key, new Response(JSON.stringify(value), {
    headers: { 'content-type': 'application/json' },
  }));
}

async function fetchList() {
  const response = await fetch(new URL('release.json', scope), { cache: 'no-store' });
  if (!response.ok) {
    throw new Error(`release.json: HTTP ${response.status}`);
  }
  const list = await response.json();
  if (typeof list.id !== 'string' || typeof list.files !== 'object' || list.files === null) {
    throw new Error('release.json lists no release');
  }
  return list;
}

// One file of a release, checked against its sum. What is kept is only the
// body and its type: a redirect or an encoding of the host's does not follow
// it into the cache.
async function fetchFile(name, sum) {
  const response = await fetch(new URL(name, scope), { cache: 'no-store' });
  if (!response.ok) {
    throw new Error(`${name}: HTTP ${response.status}`);
  }
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== sum) {
    throw new Error(`${name} is not the one release.json lists`);
  }
  const headers = { 'content-length': String(bytes.byteLength) };
  const type = response.headers.get('content-type');
  if (type) {
    headers['content-type'] = type;
  }
  return new Response(bytes, { headers });
}

async function download(list) {
  const name = releaseCache(list.id);
  const mark = downloadPrefix + list.id;
  await writeState(mark, { id: list.id, at: Date.now() });
  try {
    const files = await Promise.all(Object.entries(list.files).map(
      async ([file, sum]) => [new URL(file, scope).href, await fetchFile(file, sum)]));
    const cache = await caches.open(name);
    await Promise.all(files.map(([url, response]) => cache.put(url, response)));
    await writeState(currentKey, list.id);
  } catch (error) {
    await caches.delete(name);
    throw error;
  } finally {
    await (await caches.open(stateCache)).delete(mark);
  }
  return list.id;
}

function install(list) {
  if (!installing.has(list.id)) {
    const job = download(list);
    installing.set(list.id, job);
    const done = () => installing.delete(list.id);
    job.then(done, done);
  }
  return installing.get(list.id);
}

// The host's release, kept: the id of the release to use from now on.
async function refresh() {
  const list = await fetchList();
  return list.id === await readState(currentKey) ? list.id : install(list);
}

async function bind(clientId, id) {
  if (!clientId) {
    return;
  }
  bindings.set(clientId, id);
  await writeState(bindingPrefix + encodeURIComponent(clientId), { id, at: Date.now() });
}

async function boundRelease(clientId) {
  if (clientId && !bindings.has(clientId)) {
    const binding = await readState(bindingPrefix + encodeURIComponent(clientId));
    if (binding) {
      bindings.set(clientId, binding.id);
    }
  }
  return bindings.get(clientId) || readState(currentKey);
}

async function fromRelease(id, url) {
  if (!id || !(await caches.has(releaseCache(id)))) {
    return null;
  }
  return (await caches.open(releaseCache(id))).match(url);
}

// Forgets the bindings of pages that are gone, and the releases that neither
// the host's latest, nor a page still open, nor a download uses.
async function prune() {
  const live = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((client) => client.id));
  const keep = new Set([await readState(currentKey), ...installing.keys()]);
  const state = await caches.open(stateCache);
  for (const request of await state.keys()) {
    if (request.url.startsWith(downloadPrefix)) {
      const download = await (await state.match(request)).json();
      if (Date.now() - download.at < downloadGrace) {
        keep.add(download.id);
      } else {
        await state.delete(request);
      }
      continue;
    }
    if (!request.url.startsWith(bindingPrefix)) {
      continue;
    }
    const clientId = decodeURIComponent(request.url.slice(bindingPrefix.length));
    const binding = await (await state.match(request)).json();
    if (live.has(clientId) || Date.now() - binding.at < bindingGrace) {
      keep.add(binding.id);
    } else {
      bindings.delete(clientId);
      await state.delete(request);
    }
  }
  for (const name of await caches.keys()) {
    if (name.startsWith(`${prefix}release `) && !keep.has(name.slice(`${prefix}release `.length))) {
      await caches.delete(name);
    }
  }
}

// Tells the page, or every page, whose release is not `id`, the one kept
// from now on, that a newer one has come in: it offers a reload into it.
async function announce(id, clients) {
  for (const client of clients) {
    if (await boundRelease(client.id) !== id) {
      client.postMessage({ type: 'cubarium-release-ready' });
    }
  }
}

// A visit: the release kept, at once, whatever the network does; the host's
// newest is looked for meanwhile, and the pages are told once it is in. With
// nothing kept yet, the network as if there were no worker.
async function visit(event) {
  const update = refresh();
  event.waitUntil(update
    .then(async (id) => announce(id, await self.clients.matchAll({ type: 'window' })), () => {})
    .then(prune));
  const id = await readState(currentKey);
  const page = await fromRelease(id, pageUrl);
  if (!page) {
    return fetch(event.request);
  }
  await bind(event.resultingClientId, id);
  return page;
}

async function serve(event) {
  const kept = await fromRelease(await boundRelease(event.clientId), event.request.url);
  return kept || fetch(event.request);
}

function isPage(url) {
  return url.pathname === scope.pathname || url.href === pageUrl;
}

self.addEventListener('install', (event) => {
  event.waitUntil(refresh().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(prune());
});

// A page that has just started asks whether a newer release than its own
// came in before it could hear of it.
self.addEventListener('message', (event) => {
  if (event.data?.type === 'cubarium-release-asked' && event.source) {
    event.waitUntil(readState(currentKey).then((id) => announce(id, [event.source])));
  }
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  if (request.mode === 'navigate') {
    if (isPage(new URL(url.pathname, url))) {
      event.respondWith(visit(event));
    }
    return;
  }
  event.respondWith(serve(event));
});
