#!/bin/sh
# Builds the loader's fuzz target with clang (libFuzzer, ASan, UBSan) and runs it.
#
#   fuzz/run.sh [seconds] [workers]   fuzz; new inputs collect in fuzz/out/corpus
#   fuzz/run.sh merge                 minimise fuzz/out/corpus into the committed
#                                     corpus fuzz/corpus/puzzle_loader (named
#                                     seeds are kept as they are)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")/src
out=$here/out
seeds=$here/corpus/puzzle_loader
mkdir -p "$out/corpus"

${CXX:-clang++} -std=c++20 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" "$here/puzzle_loader_fuzz.cpp" \
  "$src/files/puzzle_loader.cpp" "$src/files/puzzle_format.cpp" \
  "$src/model/puzzle_model.cpp" "$src/model/field_rules.cpp" \
  -o "$out/puzzle_loader_fuzz"

if [ "${1:-}" = merge ]; then
  fresh=$out/merged
  rm -rf "$fresh" && mkdir -p "$fresh"
  for f in "$seeds"/*; do
    case $(basename "$f") in
      *[!0-9a-f]*) cp "$f" "$fresh"/ ;;  # hand-written seeds stay, by name
      *) cp "$f" "$out/corpus"/ ;;       # earlier finds compete again
    esac
  done
  "$out/puzzle_loader_fuzz" -merge=1 "$fresh" "$out/corpus"
  rm -f "$seeds"/* && cp "$fresh"/* "$seeds"/
  echo "corpus: $(ls "$seeds" | wc -l) files"
  exit 0
fi

seconds=${1:-60}
workers=${2:-1}
fork=""
[ "$workers" -gt 1 ] && fork="-fork=$workers"
# shellcheck disable=SC2086
exec "$out/puzzle_loader_fuzz" "$out/corpus" "$seeds" $fork \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix="$out/"
