#!/usr/bin/env bash
# The real program under Xvfb and openbox on an accessibility bus of its own,
# read by AT-SPI (screen_reader.py) as a screen reader reads it, with the
# choice of words from the keyboard on.
#
#   screen_reader.sh KALTIS SAMPLES_DIR
set -euo pipefail
exe=$1 samples=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program folder of the test's own: the settings file beside the program
# carries the aid, the puzzle lies in its own folder.
mkdir -p "$work/program" "$work/p" "$work/state" "$work/cache"
cp "$exe" "$work/program/kaltis"
cp "$samples/ukrstenica.pzm" "$samples/ukrstenica.pzd" "$work/p/"
printf 'Brelvin Kaltis Multimedia\r\nStaza:%s/p/\r\nPismo:Latinica\r\nTastatura:YU ASCII\r\nIzbor tastaturom:Da\r\n' "$work" \
  > "$work/program/m_kaltis_ini.txt"
unset QT_QPA_PLATFORM
export WORK=$work HERE=$here
exec "$here/with_xvfb.sh" "-screen 0 1024x768x24" dbus-run-session -- bash -c '
  set -u
  openbox --sm-disable > /dev/null 2>&1 &
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  /usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
  bus=$!
  sleep 1
  HOME=$WORK XDG_STATE_HOME=$WORK/state XDG_CACHE_HOME=$WORK/cache QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$WORK/program/kaltis" "$WORK/p/ukrstenica.pzm" > "$WORK/out.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do xdotool search --name "KALTIS" > /dev/null 2>&1 && break; sleep 0.1; done
  /usr/bin/python3 "$HERE/screen_reader.py"
  status=$?
  kill $pid $bus 2> /dev/null
  wait $pid 2> /dev/null
  exit $status
'
