#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite. Extra arguments go to
# ctest (./test.sh -L engine). The exit code is CTest's.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cores=$(nproc 2>/dev/null || echo 2)
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --parallel "$cores"
cd build
# The window tests need a display; without one they run on a virtual X server.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" ctest --output-on-failure -j"$cores" "$@"
fi
exec ctest --output-on-failure -j"$cores" "$@"
