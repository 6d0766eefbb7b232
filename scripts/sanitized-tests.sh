#!/usr/bin/env bash
# scripts/sanitized-tests.sh address|thread [ctest options]
#
# Builds the game and its tests with the address and undefined-behaviour checkers (in
# build-asan/) or with the thread checker (in build-tsan/) and runs the whole suite there, on a
# virtual X server when there is no display, like ./test.sh. Extra arguments go to ctest
# (-L engine, -R Label). JOBS sets the build's and the suite's parallelism (default: the cores).
# The exit code is CTest's.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
address) dir=build-asan sanitizers=address,undefined ;;
thread) dir=build-tsan sanitizers=thread ;;
*)
  echo "usage: scripts/sanitized-tests.sh address|thread [ctest options]" >&2
  exit 2
  ;;
esac
shift
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
./scripts/install-deps.sh
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE="$sanitizers" >/dev/null
elif ! grep -qx "VELMORA_SANITIZE:STRING=$sanitizers" "$dir/CMakeCache.txt"; then
  echo "sanitized-tests: $dir was configured with other sanitizers; remove it or pick the other kind" >&2
  exit 2
fi
cmake --build "$dir" --parallel "$jobs"
cd "$dir"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" ctest --output-on-failure -j"$jobs" "$@"
fi
exec ctest --output-on-failure -j"$jobs" "$@"
