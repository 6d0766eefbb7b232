#!/usr/bin/env bash
# Builds the web version into build-web/ (velmora.html, .js, .wasm, .data): the libraries
# from Debian's sources (scripts/web-deps.sh, cached), the content pack with the native
# generator (build-release/), then the game with emscripten. Prints the folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(./scripts/web-deps.sh | tail -n1)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cores=$(nproc 2>/dev/null || echo 2)
jobs=$((cores < 6 ? cores : 6))
if [ ! -f build-release/build.ninja ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build-release --parallel "$jobs" --target velmora_content_pack >/dev/null
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WEB_DEPS="$prefix" \
    -DVELMORA_WEB_CONTENT="$(pwd)/build-release/content" >/dev/null
fi
cmake --build build-web --parallel "$jobs" --target velmora
echo "$(pwd)/build-web"
