#!/usr/bin/env bash
# Installs what the page needs on a Debian 12 machine (only what is missing:
# emscripten, Chromium for its tests, the Liberation fonts, GoogleTest's
# sources, Node.js and npm when there is none) and builds it:
#
#   bash scripts/web-build.sh [BUILD_FOLDER]      (default build-web/)
#   bash scripts/web-build.sh --packages          (the packages only)
#
# BUILD_FOLDER gets the WebAssembly module and the core's tests for node
# (emcmake), and BUILD_FOLDER/site the page's static files. The page's npm
# packages come from web/package-lock.json (npm ci), never a browser download.
# Exits 77, saying why, when something cannot be installed here.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages_only=0
if [ "${1:-}" = --packages ]; then
  packages_only=1
  shift
fi
out=$(realpath -m "${1:-$root/build-web}")
jobs=${JOBS:-4}

packages=(emscripten chromium fonts-liberation2 librsvg2-bin googletest timgm6mb-soundfont cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js may come from elsewhere than Debian (with its own npm): only a
# machine without node or npm gets Debian's.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "web-build: not root and no sudo: cannot install ${missing[*]}" >&2
      exit 77
    fi
    sudo_cmd=(sudo)
  fi
  if ! { "${sudo_cmd[@]}" apt-get update && DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }; then
    echo "web-build: apt-get could not install ${missing[*]}" >&2
    exit 77
  fi
fi

[ "$packages_only" = 1 ] && exit 0

# emscripten's JavaScript optimizer needs Debian's node-acorn.
export NODE_PATH=/usr/share/nodejs

cd "$root/web"
if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  if ! PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund; then
    echo "web-build: npm ci could not install web/package-lock.json" >&2
    exit 77
  fi
fi

emcmake cmake -S "$root/web" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" --parallel "$jobs"
node "$root/web/build.mjs" --module "$out" --out "$out/site"
