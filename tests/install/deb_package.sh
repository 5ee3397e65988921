#!/usr/bin/env bash
# Builds the Debian package with cpack and reads it back with dpkg-deb: its
# name, its control fields and its file list.
#
#   deb_package.sh BUILD_DIR VERSION [MODULE_DIR]
#
# MODULE_DIR: where the player's modules are installed, under the prefix
# (lib/kaltis unless the build was configured otherwise).
set -euo pipefail
build=$1 version=$2 modules=${3:-lib/kaltis}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$work/kaltis_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no $deb"; ls "$work"; exit 1; }

fail=0
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  local name=$1 want=$2 got
  got=$(field "$name")
  [ "$got" = "$want" ] || { echo "$name: '$got', expected '$want'"; fail=1; }
}
expect_field Package kaltis
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section games

# What the programs link (found by dpkg-shlibdeps) and what they load at run
# time (declared by hand).
depends=$(field Depends)
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 qt6-qpa-plugins \
           gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav \
           libfluidsynth3 fluid-soundfont-gm 'fonts-liberation2 | fonts-liberation' xdg-utils; do
  case ", $depends," in
    *", $dep"[\ ,]*) ;;
    *) echo "Depends lacks $dep: $depends"; fail=1 ;;
  esac
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort > "$work/files"
cat > "$work/expected" <<LIST
/usr/bin/kaltis
/usr/bin/kaltis-pack
/usr/$modules/kaltis-media.so
/usr/$modules/kaltis-print.so
/usr/share/applications/rs.kaltis.Kaltis.desktop
/usr/share/doc/kaltis/copyright
/usr/share/icons/hicolor/128x128/apps/kaltis.png
/usr/share/icons/hicolor/16x16/apps/kaltis.png
/usr/share/icons/hicolor/22x22/apps/kaltis.png
/usr/share/icons/hicolor/24x24/apps/kaltis.png
/usr/share/icons/hicolor/256x256/apps/kaltis.png
/usr/share/icons/hicolor/32x32/apps/kaltis.png
/usr/share/icons/hicolor/48x48/apps/kaltis.png
/usr/share/icons/hicolor/64x64/apps/kaltis.png
/usr/share/icons/hicolor/scalable/apps/kaltis.svg
/usr/share/man/man1/kaltis-pack.1.gz
/usr/share/man/man1/kaltis.1.gz
/usr/share/metainfo/rs.kaltis.Kaltis.metainfo.xml
/usr/share/mime/packages/kaltis.xml
LIST
# The manual and the samples, as the source tree holds them.
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
(cd "$src" && find uputstvo -type f | sed 's|^|/usr/share/kaltis/|') >> "$work/expected"
(cd "$src/samples" && ls *.pzm *.pzd | sed 's|^|/usr/share/kaltis/samples/|') >> "$work/expected"
LC_ALL=C sort -o "$work/expected" "$work/expected"
LC_ALL=C sort -o "$work/files" "$work/files"
diff -u "$work/expected" "$work/files" || { echo "file list differs (- expected, + in the package)"; fail=1; }

# The copyright file in Debian's machine-readable format: its format line,
# a licence paragraph for every licence a files paragraph names, and the
# program's licence the one the metainfo gives.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kaltis/copyright)
[ "$(printf '%s\n' "$copyright" | head -n1)" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  { echo "copyright: no machine-readable format line"; fail=1; }
printf '%s\n' "$copyright" | awk '
  /^Files:/ { files = 1; next }
  /^License:/ { if (files) used[$2] = 1; else given[$2] = 1; files = 0; next }
  /^[^ ]/ { next }
  END { for (l in used) if (!(l in given)) { print "copyright: no text for licence " l; bad = 1 } exit bad }' || fail=1
program_licence=$(printf '%s\n' "$copyright" | awk '/^Files: \*$/ { f = 1; next } f && /^License:/ { print $2; exit }')
metainfo_licence=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$src/dist/rs.kaltis.Kaltis.metainfo.xml")
[ -n "$program_licence" ] && [ "$program_licence" = "$metainfo_licence" ] ||
  { echo "copyright: licence '$program_licence', metainfo: '$metainfo_licence'"; fail=1; }
dpkg-deb -c "$deb" | grep -E '\./usr/share/doc/kaltis/copyright$' | grep -q '^-rw-r--r--' || { echo "copyright not 0644"; fail=1; }

# Installed programs, stripped, executable.
dpkg-deb -c "$deb" | grep -E '\./usr/bin/kaltis(-pack)?$' | grep -q '^-rwxr-xr-x' || { echo "programs not 0755"; fail=1; }
[ $fail = 0 ] && echo "$(basename "$deb"): fields and files as expected"
exit $fail
