#!/usr/bin/env bash
# Builds Cubarium for the browser (scripts/build-web.sh) and serves its site,
# build-web/site/, on http://127.0.0.1:8000/, or on a free port when that one
# is taken, until Ctrl+C. Open the address it prints in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
exec python3 - build-web/site <<'PYTHON'
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, format, *args):
        pass


handler = functools.partial(Handler, directory=sys.argv[1])
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 8000), handler)
except OSError:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(f"Cubarium is served on http://127.0.0.1:{server.server_port}/ "
      "(press Ctrl+C to stop)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
