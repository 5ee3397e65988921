#!/usr/bin/env bash
# Inside Xvfb under openbox (keys_after_command_line.sh): the same keys typed
# into a puzzle loaded through the open dialog, one named on the command line
# and one opened through the desktop entry's command; each saved file must be
# the first one byte for byte.
set -euo pipefail
title='Brelvin KALTIS Multimedia'
loaded="$title \(velik002\.pzm\)"
pid=
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
}
trap finish EXIT

# The window whose whole title matches $2, found with xdotool's options $1.
wait_window() {
  local id
  for _ in $(seq 1 200); do
    id=$(xdotool search $1 --name "^$2\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window matching '$2'" >&2
  return 1
}
# Until the window manager has made window $1 the active one.
wait_active() {
  for _ in $(seq 1 200); do
    [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "window $1 never became active" >&2
  return 1
}
# A letter into the selected word, Enter, Snimi and Kraj, all from the keyboard.
play_and_end() {
  xdotool type --delay 80 a
  xdotool key Return
  sleep 0.3
  xdotool key alt+s
  sleep 0.5
  xdotool key alt+k
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; pid=; return 0; }
    sleep 0.1
  done
  echo "Alt+K did not end the program" >&2
  kill "$pid"
  wait "$pid" || true
  pid=
  return 1
}
# The puzzle of three continuation files, opened at the middle one: its load
# takes the longest of the samples, long enough for the window manager to
# act on the windows start-up shows meanwhile.
parts=(velik001.pzm velik002.pzm velik003.pzm)
# Fresh copies of the installed puzzle in a folder of their own.
fresh_copy() {
  mkdir -p "$WORK/$1"
  for part in "${parts[@]}"; do cp "$PREFIX/share/kaltis/samples/$part" "$WORK/$1/"; done
  echo "$WORK/$1"
}
# Each file of folder $2 as the one saved through the dialog; $1 names the way.
same_as_reference() {
  local part ok=0
  for part in "${parts[@]}"; do
    cmp "$reference/$part" "$2/$part" || { echo "$1: $part differs from the one saved after Učitaj and Dalje" >&2; ok=1; }
  done
  return $ok
}
# The program started with a puzzle, until its main window is active.
start_with_puzzle() {
  local name=$1
  shift
  "$@" > "$WORK/$name.out" 2>&1 &
  pid=$!
  main=$(wait_window --onlyvisible "$loaded")
  wait_active "$main"
}

# Through the dialog, as a user does: Alt+U, down to the middle file in the
# user's copies of the samples, Enter.
reference=$HOME/.local/share/kaltis
kaltis > "$WORK/dialog.out" 2>&1 &
pid=$!
main=$(wait_window --onlyvisible "$title")
wait_active "$main"
xdotool key alt+u
dialog=$(wait_window --onlyvisible 'Ucitavanje ukrstenice')
wait_active "$dialog"
xdotool key --delay 100 End Up Return
main=$(wait_window --onlyvisible "$loaded")
wait_active "$main"
play_and_end
cmp -s "$reference/velik002.pzm" "$PREFIX/share/kaltis/samples/velik002.pzm" &&
  { echo "no letter saved through the dialog" >&2; exit 1; }

# Whether the keyboard is lost depends on when the window manager gets to
# the windows start-up shows: each way is tried a few times.
fail=0
exec_line=$(sed -n 's/^Exec=//p' "$PREFIX/share/applications/rs.kaltis.Kaltis.desktop")
for round in 1 2 3; do
  folder=$(fresh_copy "command_line_$round")
  start_with_puzzle "command_line_$round" kaltis "$folder/velik002.pzm"
  play_and_end || fail=1
  same_as_reference "kaltis FILE ($round)" "$folder" || fail=1

  folder=$(fresh_copy "desktop_entry_$round")
  # shellcheck disable=SC2086 # the command is split as a launcher splits it
  start_with_puzzle "desktop_entry_$round" ${exec_line/\%f/"$folder/velik002.pzm"}
  play_and_end || fail=1
  same_as_reference "$exec_line ($round)" "$folder" || fail=1
done
exit $fail
