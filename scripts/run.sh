#!/usr/bin/env bash
# Sets up, builds and starts the player from the build's program folder,
# where the manual and the samples lie beside it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$build/program/kaltis" "$@"
