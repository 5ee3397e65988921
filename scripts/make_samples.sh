#!/bin/sh
# Makes the sample puzzles of samples/ from their sources in samples/src/
# (the media items lie beside them) with kaltis-pack; the committed samples
# are exactly what this writes (the core test Samples.AreMadeFromTheirSources
# checks it). The samples are this script's own: --zameni replaces them
# when a source has changed.
#
#   scripts/make_samples.sh [path/to/kaltis-pack]   (default build/kaltis-pack)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
pack=${1:-$root/build/kaltis-pack}
for source in ukrstenica.txt velik.txt; do
  "$pack" make "$root/samples/src/$source" -o "$root/samples" --zameni
done
