#!/usr/bin/env bash
# Checks one of the files an installation gives the desktop with the tool the
# desktop itself trusts.
#
#   desktop_files.sh desktop|metainfo|mime|man DIST_SOURCE DIST_BUILD
set -euo pipefail
what=$1 dist=$2 built=$3
id=rs.kaltis.Kaltis

case $what in
  desktop)
    desktop-file-validate "$dist/$id.desktop"
    # Puzzles open in the player; a media archive is never opened by itself.
    grep -qx 'MimeType=application/x-kaltis-puzzle;' "$dist/$id.desktop"
    grep -q '^Exec=kaltis %f$' "$dist/$id.desktop"
    ;;
  metainfo)
    appstreamcli validate --no-net "$built/$id.metainfo.xml"
    ;;
  mime)
    xmllint --noout --relaxng "$dist/shared-mime-info.rng" "$dist/kaltis-mime.xml"
    # And as the desktop reads it: the database built from the file alone
    # gives both patterns their types, and a puzzle is text.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/mime/packages"
    cp "$dist/kaltis-mime.xml" "$work/mime/packages/kaltis.xml"
    update-mime-database "$work/mime" 2>/dev/null
    grep -qx '50:application/x-kaltis-puzzle:\*.pzm' "$work/mime/globs2"
    grep -qx '50:application/x-kaltis-media:\*.pzd' "$work/mime/globs2"
    grep -qx 'application/x-kaltis-puzzle text/plain' "$work/mime/subclasses"
    ;;
  man)
    for page in kaltis.1 kaltis-pack.1; do
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$dist/man/$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
      gzip -dc "$built/man/$page.gz" | cmp -s - "$dist/man/$page" || { echo "$page.gz is stale"; exit 1; }
    done
    ;;
  *)
    echo "unknown check: $what"
    exit 2
    ;;
esac
echo "$what: valid"
