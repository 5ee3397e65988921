#!/bin/sh
# Builds a fuzz target with clang (libFuzzer, ASan, UBSan) from the core's
# CMake target and runs it.
#
#   fuzz/run.sh [target] [seconds] [workers]   fuzz; new inputs collect in
#                                              fuzz/out/corpus (the loader) or
#                                              fuzz/out/TARGET/corpus
#
# Most of the time goes to small inputs, where libFuzzer is fastest; a share
# takes inputs of real size (a puzzle of 16,383 fields is a few hundred KB):
# with several workers one in three (at least one) runs at the large limit,
# in a second process whose log is fuzz/out/[TARGET/]large.log; a single
# worker spends the second half of its time there.
#   fuzz/run.sh [target] merge                 minimise those into the committed
#                                              corpus fuzz/corpus/TARGET (named
#                                              seeds are kept as they are)
#
#   fuzz/run.sh build                          only build every target
#
# target: puzzle_loader (the default), media_archive, puzzle_source, ipuz,
# bmp_decoder, wave_reader, avi_reader or game_play.
# The targets are built into fuzz/out/build (KALTIS_FUZZ_BUILD), new inputs
# go under fuzz/out (KALTIS_FUZZ_OUT); KALTIS_FUZZ_BUILT=1 skips the build.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
# Where the core-only clang tree is built and where new inputs collect; the
# tests point both into their own build folder.
build=${KALTIS_FUZZ_BUILD:-$here/out/build}
outs=${KALTIS_FUZZ_OUT:-$here/out}

# The targets are built by CMake from the core's own target (fuzz/CMakeLists.txt),
# so they link exactly what the program links.
configure() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -DKALTIS_CORE_ONLY=ON -DKALTIS_FUZZ=ON -DBUILD_TESTING=OFF \
    > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
}

if [ "${1:-}" = build ]; then
  mkdir -p "$build"
  configure
  cmake --build "$build" --target kaltis_fuzz_targets
  exit 0
fi

target=puzzle_loader
case ${1:-} in
  puzzle_loader|media_archive|puzzle_source|ipuz|bmp_decoder|wave_reader|avi_reader|game_play) target=$1; shift ;;
esac

case $target in
  puzzle_loader)
    out=$outs
    max_len=8192
    large_len=524288 ;;
  media_archive)
    out=$outs/media_archive
    max_len=16384
    large_len=262144 ;;
  puzzle_source)
    out=$outs/puzzle_source
    max_len=8192
    large_len=262144 ;;
  ipuz)
    out=$outs/ipuz
    max_len=16384
    large_len=262144 ;;
  bmp_decoder|wave_reader|avi_reader)
    out=$outs/$target
    max_len=8192
    large_len=131072 ;;
  game_play)
    out=$outs/$target
    max_len=4096
    large_len=16384 ;;
esac
seeds=$here/corpus/$target
binary=$build/fuzz/${target}_fuzz
mkdir -p "$out/corpus" "$build"

if [ "${KALTIS_FUZZ_BUILT:-}" != 1 ]; then
  configure
  cmake --build "$build" --target "${target}_fuzz"
fi

if [ "${1:-}" = merge ]; then
  fresh=$out/merged
  rm -rf "$fresh" && mkdir -p "$fresh"
  for f in "$seeds"/*; do
    case $(basename "$f") in
      *[!0-9a-f]*) cp "$f" "$fresh"/ ;;  # hand-written seeds stay, by name
      *) cp "$f" "$out/corpus"/ ;;       # earlier finds compete again
    esac
  done
  "$binary" -merge=1 "$fresh" "$out/corpus"
  rm -f "$seeds"/* && cp "$fresh"/* "$seeds"/
  echo "corpus: $(ls "$seeds" | wc -l) files"
  exit 0
fi

seconds=${1:-60}
workers=${2:-1}

# fuzz LIMIT WORKERS SECONDS [extra flags]
fuzz() {
  limit=$1 count=$2 time=$3
  shift 3
  fork=""
  [ "$count" -gt 1 ] && fork="-fork=$count"
  # shellcheck disable=SC2086
  "$binary" "$out/corpus" "$seeds" $fork \
    -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len="$limit" \
    -artifact_prefix="$out/" "$@"
}

# The large share starts at its full limit instead of growing towards it.
if [ "$workers" -le 1 ]; then
  small_time=$(( (seconds + 1) / 2 ))
  fuzz "$max_len" 1 "$small_time"
  fuzz "$large_len" 1 $((seconds - small_time)) -len_control=0
  exit 0
fi
large=$(( (workers + 2) / 3 ))
fuzz "$large_len" "$large" "$seconds" -len_control=0 > "$out/large.log" 2>&1 &
large_pid=$!
status=0
fuzz "$max_len" $((workers - large)) "$seconds" || status=$?
wait "$large_pid" || { status=$?; echo "large inputs failed: see $out/large.log"; }
exit "$status"
