#!/usr/bin/env bash
# Runs every benchmark; the window ones in a real X server (Xvfb), as a user
# would see them. Each prints its own ratio against a baseline of the same run.
set -euo pipefail
build=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"}
for b in loader_bench save_bench media_bench make_bench ipuz_bench pdf_bench aids_bench; do
  [ -x "$build/bench/$b" ] && { echo "== $b"; "$build/bench/$b"; }
done
with_xvfb="$(dirname "${BASH_SOURCE[0]}")/../tests/wm/with_xvfb.sh"
"$with_xvfb" "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb bash -c '
  for b in startup_bench grid_bench click_bench click_scale_bench; do
    [ -x "$0/bench/$b" ] && { echo "== $b"; "$0/bench/$b"; }
  done' "$build"
# The page against the player (needs the page built, as the tests build it
# into BUILD/web).
if [ -x "$build/bench/web_bench_desktop" ] && [ -f "$build/web/site/index.html" ]; then
  echo "== web_bench"
  "$with_xvfb" "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb node "$(dirname "${BASH_SOURCE[0]}")/web_bench.mjs" "$build"
fi
