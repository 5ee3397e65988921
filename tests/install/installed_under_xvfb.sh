#!/usr/bin/env bash
# The installed program as a user meets it: `cmake --install` into a new
# prefix that is then read-only, HOME in a new folder, the player started
# from the prefix under Xvfb and openbox. Through the open dialog it loads a
# sample, a letter is typed and saved; the letter must land in the user's
# copy of the sample, never in the installed one, and the prefix must be
# left as installed. Then the desktop entry's command opens that copy again.
#
#   installed_under_xvfb.sh BUILD_DIR SOURCE_DIR [PREFIX]
#
# With PREFIX the program is already installed there (scripts/try-package.sh
# installs the Debian package into /usr): nothing is installed, and what must
# stay as installed is the program's own share/kaltis/.
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
cleanup() { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
home=$work/home
mkdir -p "$home"

if [ $# -ge 3 ]; then
  prefix=$3 watched=$3/share/kaltis
else
  prefix=$work/prefix watched=$work/prefix
  cmake --install "$build" --prefix "$prefix" > "$work/install.log"
fi
snapshot() { (cd "$watched" && find . -printf '%p %m %s\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort); }
snapshot > "$work/before"

# Read-only: by its mode for a user; root writes through any mode, so for
# root the prefix is mounted read-only in a mount namespace of the run's own
# where the system allows one (and the snapshot below checks it in any case).
wrap=()
if [ "$watched" != "$prefix" ]; then
  :
elif [ "$(id -u)" != 0 ]; then
  chmod -R a-w "$prefix"
elif unshare -m true 2>/dev/null; then
  wrap=(unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && shift && exec "$@"' sh "$prefix")
fi

unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_DIRS
export HOME="$home" PATH="$prefix/bin:$PATH" WORK="$work" PREFIX="$prefix"
status=0
"${wrap[@]}" "$src/tests/wm/under_openbox.sh" bash "$(dirname "$0")/drive_installed.sh" || status=$?
[ $status = 0 ] || { echo "driving the installed program failed"; cat "$work"/*.out 2>/dev/null; exit 1; }

fail=0
copy="$home/.local/share/kaltis/ukrstenica.pzm"
installed="$prefix/share/kaltis/samples/ukrstenica.pzm"
cmp -s "$src/samples/ukrstenica.pzm" "$installed" || { echo "the installed sample changed"; fail=1; }
[ -f "$copy" ] || { echo "no user copy at $copy"; ls -la "$home/.local/share/kaltis" 2>&1; exit 1; }
cmp -s "$src/samples/ukrstenica.pzm" "$copy" && { echo "the user's copy holds no saved letter"; fail=1; }
# Only entered letters differ: the header and the line count stay.
[ "$(head -n 9 "$copy")" = "$(head -n 9 "$installed")" ] || { echo "the copy's header changed"; fail=1; }
[ "$(wc -l < "$copy")" = "$(wc -l < "$installed")" ] || { echo "the copy's length changed"; fail=1; }
for sample in "$src"/samples/*.pzm "$src"/samples/*.pzd; do
  [ -f "$home/.local/share/kaltis/$(basename "$sample")" ] || { echo "sample $(basename "$sample") not given"; fail=1; }
done
grep -q "^Staza:$home/.local/share/kaltis/\?"$'\r'"\$" "$home/.config/kaltis/m_kaltis_ini.txt" ||
  { echo "settings do not name the user's folder:"; cat -A "$home/.config/kaltis/m_kaltis_ini.txt"; fail=1; }
snapshot > "$work/after"
diff -u "$work/before" "$work/after" || { echo "the prefix changed"; fail=1; }
[ $fail = 0 ] && echo "installed program: sample given, letter saved into the user's copy, prefix untouched"
exit $fail
