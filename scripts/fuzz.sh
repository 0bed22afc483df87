#!/usr/bin/env bash
# Fuzzes the command-file loader and conversion with libFuzzer for a while
# (seconds, default 600): builds the library with clang and
# -fsanitize=fuzzer-no-link,address,undefined in build/fuzz, the target with
# -fsanitize=fuzzer, and runs it on a copy of the seed corpus
# (tests/cmdfile/corpus) in build/fuzz/corpus. A finding is written to
# build/fuzz/findings; add it to the seed corpus once it is fixed.
#   bash scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
bash scripts/setup.sh

if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: clang libclang-rt-dev"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y clang libclang-rt-dev
fi

# The gcc builds hold the code to -Werror; clang warns about other things,
# which must not keep the fuzzer from building.
export QT_QPA_PLATFORM=offscreen
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  "-DLUMBRA_SANITIZE=fuzzer-no-link;address;undefined" -DLUMBRA_BUILD_FUZZ=ON \
  -DLUMBRA_WERROR=OFF -DLUMBRA_BUILD_TESTS=OFF -DLUMBRA_BUILD_BENCH=OFF
cmake --build build/fuzz --target fuzz_cmdfile -j "${LUMBRA_JOBS:-$(nproc)}"

mkdir -p build/fuzz/corpus build/fuzz/findings
cp -n tests/cmdfile/corpus/* build/fuzz/corpus/
LUMBRA_FUZZ_FILES="$PWD/tests/cmdfile/corpus" \
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  build/fuzz/fuzz_cmdfile build/fuzz/corpus -dict=fuzz/cmdfile.dict -max_total_time="$seconds" \
  -timeout=10 -rss_limit_mb=4096 -artifact_prefix=build/fuzz/findings/ -print_final_stats=1
