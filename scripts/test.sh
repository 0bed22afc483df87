#!/usr/bin/env bash
# Builds and runs every test: the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (an optimised build), the threaded tests under
# ThreadSanitizer, the benchmarks once in a release build (run, not
# asserted) that also runs the walks over every chip class, page and
# control, and the release program end to end on an X display of its own
# (Xvfb), driven by xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
# Each stage says when it starts, so that a slow CI run shows where its
# time went.
stage() { echo "== $(date -u +%H:%M:%S) $*"; }
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

# Every build is a unity build: every source compiles in a batch of eight,
# which takes about a third off a build with an empty compiler cache.
stage "release build: the program, the benchmarks and the long walks"
# The tests are compiled once, in the sanitized build below, whose program
# code is optimised (-O1) so that warnings only an optimising compiler
# gives stop CI as they stop a developer's build (the tests' own code is
# not optimised there). The release build compiles only the test programs
# too long to run under the sanitizers, and runs them.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMBRA_BUILD_TESTS=ON -DCMAKE_UNITY_BUILD=ON
cmake --build build/release --target lumbra_release
for bench in build/release/bench/bench_*; do
  if [ -f "$bench" ] && [ -x "$bench" ]; then
    "$bench" --benchmark_min_time=0.05
  fi
done
ctest --test-dir build/release -L optimised --no-tests=ignore --output-on-failure -j "$jobs"

stage "ThreadSanitizer: threaded tests"
# Line tables are all a sanitizer report needs; fuller debug information
# only makes the cold build slower.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRA_SANITIZE=thread \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DLUMBRA_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build/tsan --target test_threaded test_gesturesweep
# ThreadSanitizer needs the address-space layout of a process without
# randomisation on kernels with wide ASLR.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  setarch "$(uname -m)" -R ctest --test-dir build/tsan -L threaded --output-on-failure -j "$jobs"

stage "AddressSanitizer and UndefinedBehaviorSanitizer: every test"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DLUMBRA_SANITIZE=address;undefined" \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DLUMBRA_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build/asan
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  LSAN_OPTIONS="suppressions=$PWD/tests/LeakSuppressions.supp" \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

stage "end-to-end run of the release program on Xvfb"
bash tests/e2e/run_e2e.sh build/release/lumbra
