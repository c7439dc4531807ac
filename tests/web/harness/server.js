'use strict';
// A static web server for the site on the loopback interface, on a free port:
// each case has its own. `missing` names files it answers 404 for, as a host
// that lost them would.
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
};

function answer(root, missing, request, response) {
  const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/+/, '');
  const file = path.join(root, name === '' ? 'index.html' : name);
  const inside = file.startsWith(root + path.sep);
  if (!inside || missing.includes(path.relative(root, file)) || !fs.existsSync(file) ||
      !fs.statSync(file).isFile()) {
    response.writeHead(404, { 'content-type': 'text/plain' });
    response.end('not found\n');
    return;
  }
  response.writeHead(200, {
    'content-type': types[path.extname(file)] || 'application/octet-stream',
    'cache-control': 'no-store',
  });
  fs.createReadStream(file).pipe(response);
}

async function serveSite(root, { missing = [] } = {}) {
  const resolved = path.resolve(root);
  const server = http.createServer((request, response) => answer(resolved, missing, request, response));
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
