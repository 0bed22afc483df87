#!/usr/bin/env bash
# Builds the program and starts it, on the simulated evaluation module unless
# LUMBRA_PORT chooses other hardware.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMBRA_BUILD_TESTS=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build/release --target lumbra
exec ./build/release/lumbra "$@"
