#!/usr/bin/env bash
# Installs what the project needs on a Debian 12 machine (only what is
# missing) and builds it into build/. Sourced by run.sh, test.sh and
# sanitize.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6multimedia6
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-tools
  fluid-soundfont-gm fonts-liberation2
  libgtest-dev googletest
  xvfb xauth x11-utils xdg-utils openbox xdotool libxcb1-dev
  dbus at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream libxml2-utils shared-mime-info man-db dpkg-dev file poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# scripts/sanitize.sh wants the packages only; it builds elsewhere.
if [ "${KALTIS_PACKAGES_ONLY:-0}" != 1 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" --parallel
fi
