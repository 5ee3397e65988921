#!/usr/bin/env bash
# The real program under Xvfb and openbox, with a media clue of the sample
# puzzle shown by the pointer as a player shows it:
#   - SIGTERM while a sound plays and SIGHUP while a video plays end it as
#     Kraj does: exit code 0, the copy deleted, the settings file written;
#   - a right click in the media view's clue text opens no menu and closes
#     the view (its copy goes with it);
#   - a run killed by SIGKILL leaves its copy, which the next start removes,
#     while the copy another running program shows stays.
#
#   media_copies_and_signals.sh PROGRAM SAMPLES_DIR TESTS_WM_DIR MODULES_DIR
set -euo pipefail
exe=$1 samples=$2 wm=$3 modules=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the program's folder, so that the settings it writes stay here,
# and of its modules, where the program looks for them from its folder.
cp -r "$(dirname "$exe")" "$work/program"
beside=$(realpath -m --relative-to="$(dirname "$exe")" "$modules")
mkdir -p "$(dirname "$work/program/$beside")"
cp -r "$modules" "$work/program/$beside"
mkdir -p "$work/puzzles" "$work/home"
cp "$samples/ukrstenica.pzm" "$samples/ukrstenica.pzd" "$work/puzzles/"
unset XDG_CONFIG_HOME XDG_DATA_HOME
export HOME=$work/home XDG_CACHE_HOME=$work/cache WORK=$work QT_LOGGING_RULES="kaltis.*=true"

"$wm/under_openbox.sh" bash -c '
set -euo pipefail
program=$WORK/program/kaltis puzzle=$WORK/puzzles/ukrstenica.pzm
media=$XDG_CACHE_HOME/kaltis/media settings=$WORK/program/m_kaltis_ini.txt
fail() { echo "FAIL: $*"; for f in "$WORK"/*.log; do echo "== $f"; grep -v "player:" "$f" | tail -n 20; done; exit 1; }
wait_for() {  # a condition, up to 20 s
  for _ in $(seq 1 200); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
# The main window of one process, once it shows the puzzle (--all: a window
# of that process with that name, not any window of the name).
window_of() {
  local id=""
  wait_for "id=\$(xdotool search --all --onlyvisible --pid $1 --name \"ukrstenica\" 2>/dev/null | head -n1); [ -n \"\$id\" ]" ||
    fail "no window of process $1"
  echo "$id"
}
visible_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
click() { xdotool mousemove --window "$1" "$2" "$3" click "$4"; sleep 0.4; }
# Client pixels: a grid field (column, row) and the first line of a clue pane.
field() { echo $((28 * $1 + 185)) $((28 * $2 + 30)); }
across_line=(62 50) down_line=(62 274) crna_ptica=(62 109)
start() {  # log name; sets pid and win
  "$program" "$puzzle" > "$WORK/$1.log" 2>&1 &
  pid=$!
  win=$(window_of $pid)
  sleep 0.5
}
ended_in_order() {  # pid: exit code 0
  local rc=0
  wait "$1" || rc=$?
  [ "$rc" = 0 ] || fail "exit code $rc after the signal"
}

# SIGTERM while the sound of across 22 plays.
rm -f "$settings"
start term
click $win $(field 7 5) 1
click $win "${across_line[@]}" 3
wait_for "[ -f $media/la.wav ]" || fail "no copy of la.wav"
kill -TERM $pid
ended_in_order $pid
[ ! -e "$media/la.wav" ] || fail "the copy outlived SIGTERM"
[ -f "$settings" ] || fail "no settings written on SIGTERM"
grep -q "asked to end by a signal" "$WORK/term.log" || fail "the end by a signal is not in the log"
echo "SIGTERM during a sound: copy deleted, settings written, exit 0"

# SIGHUP while the video of down 23 plays (a second click turns the word down).
rm -f "$settings"
start hup
click $win $(field 10 5) 1
click $win $(field 10 5) 1
click $win "${down_line[@]}" 3
wait_for "[ -f $media/vetar.avi ]" || fail "no copy of vetar.avi"
sleep 0.5
kill -HUP $pid
ended_in_order $pid
[ ! -e "$media/vetar.avi" ] || fail "the copy outlived SIGHUP"
[ -f "$settings" ] || fail "no settings written on SIGHUP"
echo "SIGHUP during a video: copy deleted, settings written, exit 0"

# A right click in the clue text above a picture: no menu, and the view
# closes as on any click there.
start menu
click $win "${crna_ptica[@]}" 3
wait_for "[ -f $media/kos.bmp ]" || fail "no copy of kos.bmp"
windows=$(visible_windows $pid)
xdotool mousemove --window $win 90 54 click 3
sleep 1
[ "$(visible_windows $pid)" = "$windows" ] || fail "a right click in the clue text opened a window"
[ ! -e "$media/kos.bmp" ] || fail "a right click in the clue text did not close the view"
echo "right click in the clue text: no menu, the view closed"

# Killed outright while showing the picture: the copy stays ...
click $win "${crna_ptica[@]}" 3
wait_for "[ -f $media/kos.bmp ]" || fail "no copy of kos.bmp"
kill -KILL $pid
wait $pid 2>/dev/null || true
[ -f "$media/kos.bmp" ] || fail "SIGKILL left no copy to clean up (the test shows nothing)"
# ... until the next start.
start next
first=$pid
[ ! -e "$media/kos.bmp" ] || fail "the stale copy survived the next start"
wait_for "grep -q \"1 copies left by an earlier run removed\" \"$WORK/next.log\"" || fail "the sweep is not in the log"
echo "SIGKILL: the next start removed the stale copy"

# That program shows the sound; another one starting meanwhile leaves it.
click $win $(field 7 5) 1
click $win "${across_line[@]}" 3
wait_for "[ -f $media/la.wav ]" || fail "no copy of la.wav"
start second
[ -f "$media/la.wav" ] || fail "a second program removed the copy the first one shows"
# A slow build (the sanitizers) may show the window before the line is read.
wait_for "grep -q \"1 copies in .* kept: another running program shows them\" \"$WORK/second.log\"" ||
  fail "the kept copy is not in the log"
kill -TERM $pid
ended_in_order $pid
kill -TERM $first
ended_in_order $first
[ -z "$(ls -A "$media")" ] || fail "copies left: $(ls -A "$media")"
echo "two programs: the copy of the running one kept, both ended in order, nothing left"
'
