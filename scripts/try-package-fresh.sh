#!/usr/bin/env bash
# Opt-in: the Debian package on a fresh Debian 12. Builds the package, makes a
# minimal bookworm system with debootstrap in a folder of its own, installs the
# package there with apt-get (which brings every run-time dependency the
# package declares, and nothing from the build machine), and plays the
# installed program under Xvfb as the suite's install test does. Needs root
# (or sudo) and the network to Debian's mirror; the folder is removed at the
# end. The suite itself never runs this.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
command -v debootstrap > /dev/null || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y debootstrap
mirror=${MIRROR:-http://deb.debian.org/debian}
fresh=$(mktemp -d /var/tmp/kaltis-fresh.XXXXXX)
chmod 755 "$fresh"  # apt downloads as its own user
out=$(mktemp -d)
chmod 755 "$out"
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do "${sudo_cmd[@]}" umount -l "${mounted[$i]}" 2>/dev/null || true; done
  "${sudo_cmd[@]}" rm -rf "$fresh" "$out"
}
trap cleanup EXIT

(cd "$build" && cpack -B "$out" > "$out/cpack.log")
deb=$(ls "$out"/kaltis_*.deb)
echo "== a fresh bookworm in $fresh"
"${sudo_cmd[@]}" debootstrap --variant=minbase bookworm "$fresh" "$mirror" > "$out/debootstrap.log"
for fs in proc sys dev dev/pts; do
  "${sudo_cmd[@]}" mount --bind "/$fs" "$fresh/$fs"
  mounted+=("$fresh/$fs")
done
"${sudo_cmd[@]}" cp "$deb" "$fresh/tmp/"
# The test's own scripts and the samples to compare with, from this commit.
"${sudo_cmd[@]}" mkdir -p "$fresh/src"
git -C "$root" archive HEAD tests/install tests/wm/under_openbox.sh samples | "${sudo_cmd[@]}" tar -x -C "$fresh/src"
in_fresh() { "${sudo_cmd[@]}" chroot "$fresh" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
in_fresh apt-get update -q > "$out/update.log"
echo "== apt-get install ./$(basename "$deb")"
in_fresh apt-get install -y -q "/tmp/$(basename "$deb")" > "$out/install.log"
tail -n 3 "$out/install.log"
# What the test drives the window with; not needed by the program.
in_fresh apt-get install -y -q --no-install-recommends xvfb xauth openbox x11-utils xdotool > "$out/tools.log"
echo "== kaltis --version: $(in_fresh kaltis --version)"
in_fresh bash /src/tests/install/installed_under_xvfb.sh /nonexistent /src /usr
echo "== played, saved and opened again on a fresh Debian 12"
