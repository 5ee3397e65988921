#!/usr/bin/env bash
# Runs a command in an X server of its own, and ends the server after it.
# Xvfb chooses a free display itself (-displayfd) and says so once it takes
# connections. Servers starting at the same moment still race for a number
# (one that gives up on a display removes the lock of the server that holds
# it, and a third then takes that display over), as do xvfb-run -a's, so the
# servers of this machine start one at a time, under a lock held until the
# server is reached.
#
#   with_xvfb.sh "SERVER ARGUMENTS" COMMAND [ARGUMENT...]
set -euo pipefail
server_args=$1
shift
ready=$(mktemp)
server=
stop_server() {
  [ -n "$server" ] || return 0
  kill "$server" 2> /dev/null || true
  wait "$server" 2> /dev/null || true
  server=
}
trap 'stop_server; rm -f "$ready"' EXIT

# Starts a server; true once a client reaches it.
start_server() {
  : > "$ready"
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -nolisten tcp $server_args 3> "$ready" > /dev/null 2>&1 {start_lock}>&- &
  server=$!
  for _ in $(seq 1 300); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2> /dev/null || return 1
    sleep 0.1
  done
  [ -s "$ready" ] || return 1
  export DISPLAY=":$(head -n1 "$ready")"
  xprop -root > /dev/null 2>&1
}

unset XAUTHORITY
exec {start_lock}> "${TMPDIR:-/tmp}/kaltis-xvfb-start.lock"
flock "$start_lock"
started=
for _ in 1 2 3; do
  if start_server; then started=1; break; fi
  stop_server
done
flock -u "$start_lock"
exec {start_lock}>&-
[ -n "$started" ] || { echo "Xvfb did not start"; exit 1; }
status=0
"$@" || status=$?
exit "$status"
