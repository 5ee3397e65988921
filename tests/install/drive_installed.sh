#!/usr/bin/env bash
# Inside Xvfb under openbox (installed_under_xvfb.sh): the installed player,
# driven with the pointer and the keyboard as a user would.
set -euo pipefail

# The first window whose whole title matches the regular expression $1.
wait_window() {
  local id
  for _ in $(seq 1 150); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window matching '$1'" >&2
  return 1
}
# A click at a point of a window's client area (pixels).
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
# The buttons' centres, from their places in twips (15 to a pixel).
ucitaj=(29 17) snimi=(74 17) kraj=(311 17) dalje=(232 146)
title='Brelvin KALTIS Multimedia'
loaded="$title \(ukrstenica\.pzm\)"

cd "$WORK"
kaltis > "$WORK/first.out" 2>&1 &
pid=$!
main=$(wait_window "$title")
# Docks match the window to the desktop entry by the class Qt gives it.
wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$PREFIX/share/applications/rs.kaltis.Kaltis.desktop")
[ -n "$wm_class" ] && [ "$wm_class" = "$entry_class" ] ||
  { echo "WM_CLASS class '$wm_class', the desktop entry's StartupWMClass '$entry_class'"; kill $pid; exit 1; }
click "$main" "${ucitaj[@]}"
dialog=$(wait_window 'Ucitavanje ukrstenice')
# The dialog starts in the user's folder with its first puzzle chosen.
click "$dialog" "${dalje[@]}"
main=$(wait_window "$loaded")
xdotool windowactivate --sync "$main" 2>/dev/null || true
sleep 0.3
xdotool type --delay 80 a
xdotool key Return
sleep 0.3
click "$main" "${snimi[@]}"
click "$main" "${kraj[@]}"
wait $pid

# The desktop entry's command with the user's copy for %f.
exec_line=$(sed -n 's/^Exec=//p' "$PREFIX/share/applications/rs.kaltis.Kaltis.desktop")
command=${exec_line/\%f/"$HOME/.local/share/kaltis/ukrstenica.pzm"}
$command > "$WORK/second.out" 2>&1 &
pid=$!
main=$(wait_window "$loaded")
click "$main" "${kraj[@]}"
wait $pid
