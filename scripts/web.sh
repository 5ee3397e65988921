#!/usr/bin/env bash
# The player in the browser: installs what it needs, builds the page into
# build-web/ and serves it on this machine; open the address it prints
# (http://localhost:PORT/, PORT=8642 unless KALTIS_WEB_PORT says another).
# The page is static files (build-web/site/), for any static host as well.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/web-build.sh" "$root/build-web"
exec node "$root/web/serve.mjs" "$root/build-web/site" "${KALTIS_WEB_PORT:-8642}"
