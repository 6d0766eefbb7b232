#!/usr/bin/env bash
# Regenerates the small pictures of docs/screenshots/ from the tour: plays it headless at a
# third of the design size (the game draws itself small, nothing is scaled afterwards), without
# the simulated advertising banner, and keeps one picture of each scene. Run from anywhere; it
# builds through ./run.sh unless VELMORA names an executable.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# VELMORA=path/to/velmora plays an executable already built; otherwise ./run.sh builds one.
args=(--headless --fixed-step --tour --size 455x256 --ads hidden --out "$tmp/out" --data-dir "$tmp/data")
if [ -n "${VELMORA:-}" ]; then
  "$VELMORA" "${args[@]}" >/dev/null 2>&1
else
  ./run.sh "${args[@]}" >/dev/null
fi
# docs/screenshots/<name>.png <- the tour's shot named <shot> (without its number).
pictures=(
  "welcome:welcome"
  "selection:selection-princess4"
  "makeup:makeup-lips"
  "dressup:dressup-bouquet"
  "show:show-prince3"
  "photograph:photograph"
  "selection-saved:selection-saved"
)
mkdir -p docs/screenshots
for entry in "${pictures[@]}"; do
  name=${entry%%:*}
  shot=${entry#*:}
  found=("$tmp"/out/[0-9][0-9]-"$shot".png)
  if [ ! -f "${found[0]}" ]; then
    echo "screenshots: the tour has no shot named $shot" >&2
    exit 1
  fi
  cp "${found[0]}" "docs/screenshots/$name.png"
done
echo "docs/screenshots/: ${#pictures[@]} pictures from the tour"
