#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints every speed goal with the ratio measured in
# this run and whether it is met. Extra arguments go to velmora_bench (for example
# --benchmark_filter=Preload). For the two-core figures: taskset -c 0,1 ./bench.sh
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --parallel "$(nproc 2>/dev/null || echo 2)" --target velmora_bench >/dev/null
exec ./build/velmora_bench "$@"
