'use strict';
// A static web server for the site on the loopback interface, on a free port:
// each case has its own. `missing` names files it answers 404 for, as a host
// that lost them would; `headers` are added to every answer; `slow` names
// files sent a few kilobytes at a time, as over a slow network.
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// About 200 kbit/s: a program of some 60 kB takes a few seconds.
const slowChunk = 4096;
const slowPause = 150;

function sendSlowly(file, response) {
  const bytes = fs.readFileSync(file);
  let sent = 0;
  const next = () => {
    if (response.destroyed) {
      return;
    }
    response.write(bytes.subarray(sent, sent + slowChunk));
    sent += slowChunk;
    if (sent < bytes.length) {
      setTimeout(next, slowPause);
    } else {
      response.end();
    }
  };
  next();
}

function answer(root, { missing, headers, slow }, request, response) {
  const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/+/, '');
  const file = path.join(root, name === '' ? 'index.html' : name);
  const inside = file.startsWith(root + path.sep);
  if (!inside || missing.includes(path.relative(root, file)) || !fs.existsSync(file) ||
      !fs.statSync(file).isFile()) {
    response.writeHead(404, { ...headers, 'content-type': 'text/plain' });
    response.end('not found\n');
    return;
  }
  response.writeHead(200, {
    ...headers,
    'content-type': types[path.extname(file)] || 'application/octet-stream',
    'content-length': fs.statSync(file).size,
    'cache-control': 'no-store',
  });
  if (slow.includes(name)) {
    sendSlowly(file, response);
  } else {
    fs.createReadStream(file).pipe(response);
  }
}

async function serveSite(root, { missing = [], headers = {}, slow = [] } = {}) {
  const resolved = path.resolve(root);
  const server = http.createServer((request, response) =>
    answer(resolved, { missing, headers, slow }, request, response));
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

module.exports = { serveSite };
