#!/usr/bin/env bash
# Installs what is missing, builds the release, generates the content pack and plays.
# With no display and no arguments it plays the tour headless (deterministic, fixed steps)
# into out/ and says where the pictures are; with a display it opens the game's window.
# `./run.sh --web [--port N]` builds the web version instead and serves it on localhost.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  folder=$(./scripts/web-build.sh | tail -n1)
  exec python3 ./scripts/web-serve.py "$@" "$folder"
fi
./scripts/install-deps.sh
cores=$(nproc 2>/dev/null || echo 2)
if [ ! -f build-release/build.ninja ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build-release --parallel "$cores" --target velmora
args=("$@")
if [ ${#args[@]} -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args=(--headless --fixed-step --tour --out out/)
fi
exec ./build-release/velmora "${args[@]}"
