#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# The browser page's packages (emscripten, Chromium), before the tests run;
# the web tests build the page themselves and say so when they cannot.
bash "$root/scripts/web-build.sh" --packages || echo "The web page's packages could not be installed: its tests will say why."
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
