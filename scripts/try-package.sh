#!/usr/bin/env bash
# Opt-in, for a Debian 12 machine or container of one's own (it installs into
# /usr): builds the Debian package, installs it with apt-get together with
# its dependencies, plays the installed program under Xvfb as the suite's
# install test does (a sample through the open dialog, a letter saved into
# the user's copy, the desktop entry's command), then removes the package.
# The suite itself never installs anything into the system.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -B "$out" > "$out/cpack.log")
deb=$(ls "$out"/kaltis_*.deb)
echo "Installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "$deb"
status=0
bash "$root/tests/install/installed_under_xvfb.sh" "$build" "$root" /usr || status=$?
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y kaltis > /dev/null
exit $status
