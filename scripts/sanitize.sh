#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) into build-asan/ and runs the whole suite
# there, window tests included. Any finding fails the test that met it. (The
# libFuzzer targets are built and run by the ordinary build's tests.)
#
#   bash scripts/sanitize.sh          JOBS=N limits the parallel jobs (default:
#                                     every core)
#
# The only suppressions (scripts/sanitize-leaks.supp) are leaks inside the
# system's sound and GLib libraries, which the media tests reach through
# GStreamer; nothing of the project's own is suppressed.
set -euo pipefail
KALTIS_PACKAGES_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
build="$root/build-asan"
jobs=${JOBS:-$(nproc)}

# Full allocation stacks (the slow unwinder): the system libraries have no
# frame pointers, and a suppression must see which library allocated.
# This LeakSanitizer misreads the dynamic thread-local storage of libraries
# that GStreamer loads and crashes on it at exit; with __tls_get_addr left
# alone it scans static thread-local storage only (ours is all static).
asan=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
asan+=:detect_leaks=1:fast_unwind_on_malloc=0:intercept_tls_get_addr=0
export ASAN_OPTIONS=$asan
export LSAN_OPTIONS=suppressions="$root/scripts/sanitize-leaks.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKALTIS_SANITIZE=ON -DKALTIS_FUZZ_TESTS=OFF
cmake --build "$build" --parallel "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs"
