#!/usr/bin/env bash
# Builds the web version (velmora.html, .js, .wasm, .data): the libraries from Debian's
# sources (scripts/web-deps.sh, cached), the content pack with the native generator, then the
# game with emscripten. Prints the web build's folder on its last line.
#   VELMORA_NATIVE_BUILD  the native build whose content pack is used (default build-release/)
#   VELMORA_WEB_BUILD     where the web version is built (default build-web/)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${VELMORA_NATIVE_BUILD:-$(pwd)/build-release}
web=${VELMORA_WEB_BUILD:-$(pwd)/build-web}
prefix=$(./scripts/web-deps.sh | tail -n1)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cores=$(nproc 2>/dev/null || echo 2)
jobs=$((cores < 6 ? cores : 6))
if [ ! -f "$native/build.ninja" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$native" --parallel "$jobs" --target velmora_content_pack >&2
# Configured every time: the same values change nothing, another content pack relinks.
emcmake cmake -S . -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WEB_DEPS="$prefix" \
  -DVELMORA_WEB_CONTENT="$native/content" "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)" >/dev/null
cmake --build "$web" --parallel "$jobs" --target velmora >&2
echo "$web"
