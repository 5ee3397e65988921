#!/usr/bin/env bash
# Inside Xvfb under openbox (under_openbox.sh): the real program loses no
# committed letters when it is ended without being asked. For each way of
# ending it (SIGTERM, SIGHUP, SIGKILL, and a crash), a copy of a sample is
# opened through the dialog with pointer clicks, a word is committed with
# real keys, and the program is ended while the letters are unsaved: the
# puzzle file must be byte for byte as it was, and an owner-only recovery
# file must hold them. The next start (`kaltis FILE`) asks whether to
# restore them; Enter answers with the default, Da. The title then marks
# unsaved letters; Snimi and Kraj (which asks nothing after a save) must
# leave the puzzle with the one letter typed and no recovery file.
#
#   letters_survive_a_killed_program.sh KALTIS SAMPLES_DIR
set -euo pipefail
kaltis=$1 samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A crash leaves no core file behind.
ulimit -c 0

# The first visible window whose whole title matches the regular expression $1.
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
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
ucitaj=(29 17) snimi=(74 17) kraj=(311 17) dalje=(232 146)
title='Brelvin KALTIS Multimedia \(proba\.pzm\)'

fail=0
for ending in TERM HUP KILL SEGV; do
  echo "--- ending with SIG$ending"
  # The program run from a folder of its own, which it keeps everything in:
  # the dialog starts there with its one puzzle chosen.
  program=$work/$ending/program
  mkdir -p "$program/uputstvo"
  cp "$kaltis" "$program/kaltis"
  : > "$program/uputstvo/pocetak.htm"
  cp "$samples/ukrstenica.pzm" "$samples/ukrstenica.pzd" "$work/$ending/"
  mv "$work/$ending/ukrstenica.pzm" "$program/proba.pzm"
  mv "$work/$ending/ukrstenica.pzd" "$program/proba.pzd"
  cp "$program/proba.pzm" "$work/$ending/before.pzm"
  export XDG_STATE_HOME=$work/$ending/state XDG_CACHE_HOME=$work/$ending/cache
  state=$XDG_STATE_HOME/kaltis

  "$program/kaltis" > "$work/$ending/first.out" 2>&1 &
  pid=$!
  main=$(wait_window 'Brelvin KALTIS Multimedia')
  click "$main" "${ucitaj[@]}"
  dialog=$(wait_window 'Ucitavanje ukrstenice')
  click "$dialog" "${dalje[@]}"
  main=$(wait_window "$title")
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  sleep 0.3
  xdotool type --delay 80 k
  xdotool key Return
  wait_window "\\*$title" > /dev/null
  recovery=$(ls "$state"/obnova-*.txt 2>/dev/null | head -n1 || true)
  [ -n "$recovery" ] || { echo "no recovery file after the commit"; fail=1; kill -KILL $pid; wait $pid || true; continue; }

  kill -$ending $pid
  wait $pid 2>/dev/null || true
  cmp -s "$work/$ending/before.pzm" "$program/proba.pzm" || { echo "the puzzle file changed"; fail=1; }
  [ -f "$recovery" ] || { echo "the recovery file is gone after SIG$ending"; fail=1; continue; }
  [ "$(stat -c %a "$recovery")" = 600 ] || { echo "recovery file mode $(stat -c %a "$recovery")"; fail=1; }
  [ "$(stat -c %a "$state")" = 700 ] || { echo "state folder mode $(stat -c %a "$state")"; fail=1; }
  # Beside it only the play times, owner-only as well, and no temporary file
  # of either: an ending that runs the program's own exit writes them, one
  # that does not may have found them written when the window last lost the
  # keyboard.
  others=$(ls "$state" | grep -vx "$(basename "$recovery")" || true)
  case $ending in
    TERM|HUP) [ "$others" = vreme.txt ] ;;
    *) [ -z "$others" ] || [ "$others" = vreme.txt ] ;;
  esac || { echo "more than the recovery file: $(ls "$state")"; fail=1; }
  if [ -f "$state/vreme.txt" ] && [ "$(stat -c %a "$state/vreme.txt")" != 600 ]; then
    echo "vreme.txt mode $(stat -c %a "$state/vreme.txt")"; fail=1
  fi

  # The next start, as the command line and the desktop entry start it.
  "$program/kaltis" "$program/proba.pzm" > "$work/$ending/second.out" 2>&1 &
  pid=$!
  question=$(wait_window 'KALTIS')
  xdotool windowactivate --sync "$question" 2>/dev/null || true
  sleep 0.3
  xdotool key Return
  main=$(wait_window "\\*$title") || { echo "the letters did not come back"; fail=1; kill $pid; wait $pid || true; continue; }
  cmp -s "$work/$ending/before.pzm" "$program/proba.pzm" || { echo "restoring wrote the puzzle file"; fail=1; }
  click "$main" "${snimi[@]}"
  wait_window "$title - snimljeno" > /dev/null || fail=1
  click "$main" "${kraj[@]}"
  wait $pid || { echo "the program did not end with code 0"; fail=1; }
  [ ! -e "$recovery" ] || { echo "the recovery file outlived Snimi"; fail=1; }

  # The one letter typed, in the first field of the first across word, and
  # nothing else changed.
  changes=$(diff <(tr -d '\r' < "$work/$ending/before.pzm") <(tr -d '\r' < "$program/proba.pzm") | grep '^[<>]' || true)
  expected=$(printf '< ]$0$0$000\n> ]K$0$0$000')
  [ "$changes" = "$expected" ] || { echo "the saved puzzle differs otherwise:"; echo "$changes"; fail=1; }
done
[ $fail = 0 ] && echo "the letters of a program ended by TERM, HUP, KILL and a crash came back, the puzzle untouched"
exit $fail
