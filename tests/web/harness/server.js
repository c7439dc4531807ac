'use strict';
// A static web server for the site on the loopback interface, on a free port:
// each case has its own. `missing` names files it answers 404 for, as a host
// that lost them would; `headers` are added to every answer; `slow` names
// files sent a few kilobytes at a time, as over a slow network. `encoding`
// is how every file is compressed on the way ('identity', 'gzip' or 'br'),
// and `transfer` how its end is marked: by its 'length' (the bytes sent, so
// the compressed ones), 'chunked', or by closing the connection ('close').
// `address` is the loopback address it listens on, `cache` the
// Cache-Control it sends. `stall` names files whose first answer stops
// half way and never ends, as a download stalls; later answers are whole.
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

const encoders = {
  identity: (bytes) => bytes,
  gzip: (bytes) => zlib.gzipSync(bytes),
  br: (bytes) => zlib.brotliCompressSync(bytes),
};
const transfers = ['length', 'chunked', 'close'];

// About 200 kbit/s: a program of some 60 kB takes a few seconds.
const slowChunk = 4096;
const slowPause = 150;

// Sends the bytes in slow pieces, or in two at once: a chunked answer then
// has more than one chunk. A stalled answer sends its first half only.
function sendBody(bytes, { slowly, stalls }, response) {
  const piece = slowly ? slowChunk : Math.max(1, Math.ceil(bytes.length / 2));
  let sent = 0;
  const next = () => {
    if (response.destroyed) {
      return;
    }
    response.write(bytes.subarray(sent, sent + piece));
    sent += piece;
    if (stalls && sent >= bytes.length / 2) {
      return;
    }
    if (sent >= bytes.length) {
      response.end();
    } else if (slowly) {
      setTimeout(next, slowPause);
    } else {
      next();
    }
  };
  next();
}

function answer(root, settings, request, response) {
  const { missing, headers, slow, stall, stalled, encoding, transfer, cache, served } = settings;
  const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/+/, '');
  const file = path.join(root, name === '' ? 'index.html' : name);
  const inside = file.startsWith(root + path.sep);
  if (!inside || missing.includes(path.relative(root, file)) || !fs.existsSync(file) ||
      !fs.statSync(file).isFile()) {
    response.writeHead(404, { ...headers, 'content-type': 'text/plain' });
    response.end('not found\n');
    return;
  }
  const body = encoders[encoding](fs.readFileSync(file));
  const framing = {
    length: { 'content-length': body.length },
    chunked: { 'transfer-encoding': 'chunked' },
    close: { connection: 'close' },
  }[transfer];
  if (transfer === 'close') {
    response.useChunkedEncodingByDefault = false;
    response.shouldKeepAlive = false;
  }
  served.push({ name: path.relative(root, file), encoding, transfer, accepted: request.headers['accept-encoding'] });
  response.writeHead(200, {
    ...headers,
    'content-type': types[path.extname(file)] || 'application/octet-stream',
    ...(encoding === 'identity' ? {} : { 'content-encoding': encoding }),
    ...framing,
    'cache-control': cache,
  });
  const stalls = stall.includes(name) && !stalled.has(name);
  stalled.add(name);
  sendBody(body, { slowly: slow.includes(name), stalls }, response);
}

async function listen(server, address) {
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, address, resolve);
  });
  return `http://${address}:${server.address().port}`;
}

function closer(server) {
  return () => new Promise((resolve) => {
    server.closeAllConnections();
    server.close(resolve);
  });
}

// The result's `served` lists every file sent, with how it was sent and the
// encodings the browser said it accepts; `setOnline(false)` makes the host
// drop every connection as soon as it asks for something.
async function serveSite(root, {
  missing = [], headers = {}, slow = [], stall = [], encoding = 'identity', transfer = 'length',
  address = '127.0.0.1', cache = 'no-store',
} = {}) {
  if (!encoders[encoding] || !transfers.includes(transfer)) {
    throw new Error(`no such way to send a file: ${encoding}, ${transfer}`);
  }
  const resolved = path.resolve(root);
  const settings = { missing, headers, slow, stall, stalled: new Set(), encoding, transfer, cache, served: [] };
  let online = true;
  const server = http.createServer((request, response) => {
    if (online) {
      answer(resolved, settings, request, response);
    } else {
      request.socket.destroy();
    }
  });
  return {
    origin: await listen(server, address),
    served: settings.served,
    setOnline(now) {
      online = now;
    },
    close: closer(server),
  };
}

// Pages given by name and HTML, on another origin than the site's: a host
// page that embeds the site, say.
async function servePages(pages, { address = '127.0.0.1' } = {}) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://host').pathname.replace(/^\/+/, '');
    if (!(name in pages)) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    response.end(pages[name]);
  });
  return { origin: await listen(server, address), close: closer(server) };
}

module.exports = { serveSite, servePages };
