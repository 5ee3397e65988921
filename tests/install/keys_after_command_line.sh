#!/usr/bin/env bash
# A puzzle opened by naming it to the program, `kaltis FILE` and the desktop
# entry's command (what a file manager or xdg-open runs), takes typed keys at
# once, exactly as one loaded through Učitaj and Dalje: the installed program
# under Xvfb and openbox, driven with real keys (drive_command_line.sh); the
# saved files are compared byte for byte.
#
#   keys_after_command_line.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
mkdir -p "$work/home"

unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_DATA_DIRS
export HOME="$work/home" PATH="$prefix/bin:$PATH" WORK="$work" PREFIX="$prefix"
status=0
"$src/tests/wm/under_openbox.sh" bash "$(dirname "$0")/drive_command_line.sh" || status=$?
[ $status = 0 ] || { for f in "$work"/*.out; do echo "--- $f"; cat "$f"; done 2>/dev/null; exit 1; }
echo "after a command-line start the typed letter, Enter, Alt+S and Alt+K work as after Učitaj and Dalje"
