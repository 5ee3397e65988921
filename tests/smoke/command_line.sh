#!/usr/bin/env bash
# The options that end the program before any window: without a display
# (none is set, and Qt would fail on xcb), each case must give its exit code,
# its text on the right stream and nothing on the other.
#
#   command_line.sh PROGRAM VERSION
set -uo pipefail
exe=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
# name | arguments | exit code | first line of standard output | first line of standard error
while IFS='|' read -r name args code out err; do
  [ -z "$name" ] && continue
  read -r -a argv <<< "$args"
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$exe" "${argv[@]}" > out 2> err)
  got=$?
  got_out=$(head -n1 "$work/out") got_err=$(head -n1 "$work/err")
  if [ "$got" != "$code" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "$name: exit $got, stdout '$got_out', stderr '$got_err'; expected exit $code, '$out', '$err'"
    fail=1
  fi
done <<CASES
help|--help|0|Upotreba: kaltis [UKRSTENICA.pzm]|
help after a file|x.pzm --help|0|Upotreba: kaltis [UKRSTENICA.pzm]|
short help|-h|0|Upotreba: kaltis [UKRSTENICA.pzm]|
version|--version|0|kaltis $version|
unknown option|--bez-prozora|2||kaltis: nepoznata opcija „--bez-prozora“
unknown short option|-x|2||kaltis: nepoznata opcija „-x“
Qt's own option is not the program's|-platform offscreen|2||kaltis: nepoznata opcija „-platform“
two puzzles|a.pzm b.pzm|2||kaltis: zadato je više od jedne ukrštenice
an option after -- is a file|-- --help a.pzm|2||kaltis: zadato je više od jedne ukrštenice
CASES
[ $fail = 0 ] && echo "every command-line case as expected"
exit $fail
