#!/usr/bin/env bash
# The player starts without Qt Multimedia and Qt PrintSupport: the program
# links neither, and its two modules, which do, lie where the program looks
# for them from its own folder (MODULES_FROM_PROGRAM), in the build and in a
# prefix that `cmake --install` fills. Each module finds every library it
# needs and exports the entry point the program calls.
#
#   modules_where_the_program_looks.sh BUILD_DIR PROGRAM MODULES_FROM_PROGRAM
set -euo pipefail
build=$1 program=$2 beside=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"

fail=0
check() {  # PROGRAM LABEL
  local exe=$1 label=$2 needed name entry lib file
  needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
  for lib in libQt6Multimedia libQt6PrintSupport; do
    if printf '%s\n' "$needed" | grep -q "^$lib\.so"; then echo "$label: the program links $lib"; fail=1; fi
  done
  for module in kaltis-media:kaltis_make_media_engine:libQt6Multimedia \
                kaltis-print:kaltis_print_with_dialog:libQt6PrintSupport; do
    IFS=: read -r name entry lib <<< "$module"
    file="$(dirname "$exe")/$beside/$name.so"
    [ -f "$file" ] || { echo "$label: no module at $file"; fail=1; continue; }
    readelf -d "$file" | grep -q "(NEEDED).*\[$lib\.so" || { echo "$label: $name.so does not link $lib"; fail=1; }
    if ldd "$file" | grep -q "not found"; then
      echo "$label: $name.so needs libraries that are not found:"; ldd "$file" | grep "not found"; fail=1
    fi
    readelf --dyn-syms -W "$file" | awk '$7 != "UND" { print $8 }' | grep -qx "$entry" ||
      { echo "$label: $name.so does not export $entry"; fail=1; }
  done
}
check "$program" "build"
check "$work/prefix/bin/kaltis" "installed"
[ $fail = 0 ] && echo "the program links neither Qt Multimedia nor Qt PrintSupport; its modules lie where it looks, built and installed"
exit $fail
