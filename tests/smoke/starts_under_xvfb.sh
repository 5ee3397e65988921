#!/usr/bin/env bash
# Starts the player in Xvfb and waits for its main window: the title and the
# client size must be the ones the program promises.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
"$(dirname "${BASH_SOURCE[0]}")/../wm/with_xvfb.sh" "-screen 0 1024x768x24" bash -c '
  "$0" > "$1/out.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    if xwininfo -root -tree | grep -q "\"Brelvin KALTIS Multimedia\""; then
      id=$(xwininfo -root -tree | grep "\"Brelvin KALTIS Multimedia\"" | head -n1 | awk "{print \$1}")
      xwininfo -id "$id" > "$1/win.txt"
      # Not SIGTERM, which ends the program as Kraj does and writes its
      # settings beside it, into the program folder of the build.
      kill -KILL $pid
      exit 0
    fi
    sleep 0.2
  done
  kill -KILL $pid || true
  exit 1
' "$exe" "$work" || { echo "no main window appeared"; cat "$work/out.log" 2>/dev/null; exit 1; }

width=$(awk '/Width:/ {print $2}' "$work/win.txt")
height=$(awk '/Height:/ {print $2}' "$work/win.txt")
echo "window: ${width}x${height}"
[ "$width" = 640 ] && [ "$height" = 483 ] || { echo "expected 640x483"; cat "$work/win.txt"; exit 1; }
echo "main window appeared with the right title and size"
