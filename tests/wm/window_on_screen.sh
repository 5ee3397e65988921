#!/usr/bin/env bash
# The player started from the command line with a puzzle, as a user starts
# it, on small screens and at a scale factor, with openbox and without a
# window manager: once the window has settled, its frame (read from the X
# server) lies inside the screen wherever it fits, the row of commands and
# entry boxes and every other control are on the screen, and the title is the
# one the screen calls for. On a screen that holds it, the window, frame
# included, is centred.
#
#   window_on_screen.sh KALTIS SAMPLES_DIR
set -euo pipefail
exe=$1 samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
title='Brelvin KALTIS Multimedia'

# One start: screen size, window manager (openbox or none), scale factor,
# expected title (on a screen lower than the window the caption goes, and the
# loader adds the file name to what is left). Prints "failed: ..." lines for what is wrong.
run_case() {
  local screen=$1 wm=$2 scale=$3 expected=$4
  local home=$work/home-$screen-$wm-$scale
  mkdir -p "$home/p"
  cp "$samples/ukrstenica.pzm" "$samples/ukrstenica.pzd" "$home/p/"
  HOME=$home QT_SCALE_FACTOR=$scale EXE=$exe WM=$wm SCREEN=$screen EXPECTED=$expected \
    "$(dirname "${BASH_SOURCE[0]}")/with_xvfb.sh" "-screen 0 ${screen}x24" bash -c '
    set -u
    if [ "$WM" = openbox ]; then
      openbox --sm-disable > /dev/null 2>&1 &
      # A busy machine may take a while to bring the window manager up.
      for _ in $(seq 1 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
      done
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { echo "failed: openbox did not start"; exit 0; }
    fi
    QT_QPA_PLATFORM=xcb "$EXE" "$HOME/p/ukrstenica.pzm" > "$HOME/out.log" 2>&1 &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    id=
    for _ in $(seq 1 150); do
      for w in $(xdotool search --onlyvisible --pid $pid 2>/dev/null || true); do
        case "$(xdotool getwindowname "$w" 2>/dev/null)" in *ukrstenica.pzm*) id=$w ;; esac
      done
      [ -n "$id" ] && break
      sleep 0.1
    done
    [ -n "$id" ] || { echo "failed: no main window with the puzzle"; cat "$HOME/out.log"; exit 0; }
    # Under a window manager the window is settled only once it is framed.
    if [ "$WM" = openbox ]; then
      for _ in $(seq 1 150); do
        xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "=" && break
        sleep 0.1
      done
    fi
    # Settled: the same place and frame three times running.
    geometry() {
      xwininfo -id "$id" | awk "/Absolute upper-left X/ {x=\$4} /Absolute upper-left Y/ {y=\$4}
        /^ *Width:/ {w=\$2} /^ *Height:/ {h=\$2} END {print x, y, w, h}"
      xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n "s/.*= //p" | tr -d ,
    }
    last= same=0
    for _ in $(seq 1 50); do
      now=$(geometry | tr "\n" " ")
      if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last=$now; fi
      [ $same -ge 3 ] && break
      sleep 0.2
    done
    read -r x y w h l r t b rest <<< "$last 0 0 0 0"
    name=$(xdotool getwindowname "$id")
    [ "$name" = "$EXPECTED" ] || echo "failed: title [$name], expected [$EXPECTED]"
    sw=${SCREEN%x*} sh=${SCREEN#*x}
    fl=$((x - l)) ft=$((y - t)) fw=$((w + l + r)) fh=$((h + t + b))
    echo "client ${w}x${h} at $x,$y; frame ${fw}x${fh} at $fl,$ft; screen $SCREEN"
    # Across: the frame inside where it fits, else the client area.
    if [ $fw -le $sw ]; then
      [ $fl -ge 0 ] && [ $((fl + fw)) -le $sw ] || echo "failed: frame across $fl..$((fl + fw)) outside 0..$sw"
    else
      [ $x -ge 0 ] && [ $((x + w)) -le $sw ] || echo "failed: client across $x..$((x + w)) outside 0..$sw"
    fi
    # Down: the frame inside where it fits, else its top (the title bar) at
    # the top of the screen.
    if [ $fh -le $sh ]; then
      [ $ft -ge 0 ] && [ $((ft + fh)) -le $sh ] || echo "failed: frame down $ft..$((ft + fh)) outside 0..$sh"
    else
      [ $ft = 0 ] || echo "failed: a window taller than the screen starts at $ft"
    fi
    # The controls take the first 640 x 480 pixels of the client area.
    s=${QT_SCALE_FACTOR}
    [ $x -ge 0 ] && [ $y -ge 0 ] && [ $((x + 640 * s)) -le $sw ] && [ $((y + 480 * s)) -le $sh ] ||
      echo "failed: controls at $x,$y..$((x + 640 * s)),$((y + 480 * s)) leave the screen"
    # Where the whole frame fits, it is centred (give or take the rounding).
    if [ $fw -le $sw ] && [ $fh -le $sh ]; then
      dx=$((2 * fl + fw - sw)) dy=$((2 * ft + fh - sh))
      [ ${dx#-} -le 2 ] && [ ${dy#-} -le 2 ] || [ "$WM" = none ] ||
        echo "failed: frame at $fl,$ft is not centred"
    fi
    import -window root "$HOME/screen.png" 2>/dev/null || true
  '
}

fail=0
while IFS='|' read -r screen wm scale expected; do
  [ -n "$screen" ] || continue
  echo "== $screen, $wm, scale $scale"
  out=$(run_case "$screen" "$wm" "$scale" "$expected" 2>&1) || true
  echo "$out"
  if grep -q "^failed" <<< "$out" || ! grep -q "^client" <<< "$out"; then fail=1; fi
done <<EOF
640x480|openbox|1| (ukrstenica.pzm)
640x480|none|1| (ukrstenica.pzm)
1280x1024|openbox|2|$title (ukrstenica.pzm)
1280x1024|none|2|$title (ukrstenica.pzm)
1024x768|openbox|1|$title (ukrstenica.pzm)
EOF
[ $fail = 0 ] && echo "the window stays on the screen with the title the screen calls for"
exit $fail
