#!/usr/bin/env bash
# Runs a window test program in Xvfb under openbox, once the window manager
# has taken the screen: 1024 x 768, or KALTIS_XVFB_SCREEN (e.g. 3840x2160x24).
set -euo pipefail
exe=$1
shift
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
exec "$(dirname "${BASH_SOURCE[0]}")/with_xvfb.sh" "-screen 0 ${KALTIS_XVFB_SCREEN:-1024x768x24}" bash -c '
  wm_log=$(mktemp)
  openbox --sm-disable > "$wm_log" 2>&1 &
  wm=$!
  trap "kill $wm 2>/dev/null || true; rm -f $wm_log" EXIT
  # A machine running the whole suite at once may take its time to start it.
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || {
    echo "openbox did not start on $DISPLAY:"; cat "$wm_log"; exit 1; }
  "$0" "$@"
' "$exe" "$@"
