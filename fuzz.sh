#!/usr/bin/env bash
# ./fuzz.sh MINUTES [TARGET...]
#
# Builds the libFuzzer targets of fuzz/ with clang (in build-fuzz/) and runs each for MINUTES,
# FUZZ_JOBS targets at a time (default 4), niced. Every target works on its corpus in
# fuzz/corpus/<target>/, seeded on first use from the test fixtures and the content pack (the
# seeds are copied at run time; only a few hand-written "kept-*" ones are in the repository). New
# crash inputs are kept in fuzz/crashes/. Ends with a table of targets, runs, coverage, corpus
# size and crashes; the exit code is 1 when any target crashed.
set -euo pipefail
cd "$(dirname "$0")"

minutes=${1:-}
if ! [[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: ./fuzz.sh MINUTES [TARGET...]" >&2
  exit 2
fi
shift
jobs=${FUZZ_JOBS:-4}
build_jobs=$((jobs < 8 ? jobs : 8))
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')

./scripts/install-deps.sh --fuzz

# The content pack and the enciphering tool come from the normal build; the fuzz build only
# needs the pack's files and what the tool writes.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target velmora_content_pack velmora_encipher --parallel "$build_jobs" >/dev/null
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
    -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build-fuzz --parallel "$build_jobs" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

pack=build/content
fixtures=tests/fixtures

# seed TARGET FILE...: copies the given files (small ones only) into the target's corpus.
seed() {
  local target=$1
  shift
  local dir=fuzz/corpus/$target
  mkdir -p "$dir"
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    [ "$(stat -c %s "$file")" -le 65536 ] || continue
    cp -n "$file" "$dir/seed-$(echo "$file" | tr '/' '_')" 2>/dev/null || true
  done
}

layouts_of() { # layouts_of 1|2: the pack's and fixtures' layout files of one schema version
  local file
  for file in "$pack"/game/json/*.json $fixtures/wj/layout/*.json $fixtures/wj/layout/v1/*.json; do
    [ -f "$file" ] || continue
    if grep -q '"widgetTree"' "$file"; then [ "$1" = 1 ] && echo "$file"; else [ "$1" = 2 ] && echo "$file"; fi
  done
  return 0
}

# seed_enciphered TARGET: inputs of the deciphering target, which reads a length byte, that many
# bytes of passphrase (up to 15) and then a file: small pack files of every kind enciphered by
# the game's tool under a passphrase, and the same files plain under none.
seed_enciphered() {
  local dir=fuzz/corpus/$1 passphrase="moonlit gown" work file name
  work=$(mktemp -d)
  printf '%s\n' "$passphrase" >"$work/passphrase"
  for file in $(for kind in json xml plist atlas png; do
    find "$pack" -type f -name "*.$kind" -size -4k | sort | head -3
  done); do
    name=$(echo "$file" | tr '/' '_')
    [ -e "$dir/seed-enciphered-$name" ] && continue
    if ./build/velmora_encipher --passphrase-file "$work/passphrase" "$file" "$work/out" 2>/dev/null; then
      { printf "\\$(printf '%03o' ${#passphrase})%s" "$passphrase"; cat "$work/out"; } >"$dir/seed-enciphered-$name"
    fi
    { printf '\0'; cat "$file"; } >"$dir/seed-plain-$name"
  done
  rm -rf "$work"
}

seed_target() {
  local target=$1
  mkdir -p "fuzz/corpus/$target"
  case $target in
    atlas_text) seed "$target" $(find $fixtures "$pack" -name '*.atlas' | head -20) ;;
    image_decode)
      seed "$target" $(find $fixtures -name '*.png' -o -name '*.jpg') \
        $(find "$pack" -name '*.png' -size -8k | head -20) ;;
    json_document) seed "$target" $(find $fixtures -name '*.json') $(find "$pack" -name '*.json' | head -20) ;;
    layout_v1) seed "$target" $(layouts_of 1) ;;
    layout_v2) seed "$target" $(layouts_of 2) ;;
    particle_description) seed "$target" $(find "$pack" -path '*particle*' -name '*.plist' | head -10) \
      $fixtures/wj/utils/spark.plist ;;
    property_list) seed "$target" $(find $fixtures -name '*.plist') $(find "$pack" -name '*.plist' | head -10) ;;
    skeleton_json) seed "$target" $(find $fixtures "$pack" -path '*skeleton*' -name '*.json' | head -20) ;;
    tiled_map) seed "$target" $(find $fixtures "$pack" -name '*.tmx') ;; # and the kept seeds
    xml_table) seed "$target" $(find $fixtures "$pack" -name '*.xml' | head -20) ;;
    autoplay_script) ;; # the kept seeds of fuzz/corpus/autoplay_script
    enciphered_file) seed_enciphered "$target" ;;
    physics_shapes) seed "$target" $(find $fixtures/wj/physics -name '*.plist') ;;
    saved_look) printf '00!02!01!00!03!04!-1!02!-1!-1!-1!05!-1!00!-1!' >"fuzz/corpus/$target/seed-look" ;;
    saved_decorations) printf '01!00!01!01!00!00!01!00!00!01!' >"fuzz/corpus/$target/seed-decorations" ;;
    saved_thing) printf '!1.000000!1!300.000000!200.000000!0.850000!4!' >"fuzz/corpus/$target/seed-thing" ;;
    saved_objects)
      printf 'game/04_show/02_object/object/object003.png!2.000000!1!512.500000!300.000000!-1.000000!5!$' \
        >"fuzz/corpus/$target/seed-objects" ;;
    key_value_store)
      mkdir -p "fuzz/corpus/$target"
      VELMORA_FUZZ_SEED_DIR="$PWD/fuzz/corpus/$target" ./build-fuzz/fuzz_key_value_store -runs=0 \
        "fuzz/corpus/$target" >/dev/null 2>&1 || true ;;
  esac
  mkdir -p "fuzz/corpus/$target"
}

mkdir -p fuzz/crashes fuzz/logs
run_target() {
  local target=$1
  local log=fuzz/logs/$target.log
  local before
  before=$(ls fuzz/crashes | grep -c "^$target-" || true)
  : >"$log"
  # A crash ends a libFuzzer run: the input is kept and fuzzing goes on for the rest of the time.
  local end=$(($(date +%s) + seconds)) left
  while left=$((end - $(date +%s))); [ "$left" -gt 2 ]; do
    nice -n 10 "./build-fuzz/fuzz_$target" "fuzz/corpus/$target" -max_total_time="$left" \
      -artifact_prefix="fuzz/crashes/$target-" -print_final_stats=1 -timeout=20 -rss_limit_mb=3072 \
      >>"$log" 2>&1 || true
  done
  local after
  after=$(ls fuzz/crashes | grep -c "^$target-" || true)
  echo $((after - before)) >"fuzz/logs/$target.crashes"
}

echo "fuzz.sh: ${#targets[@]} targets, $minutes minute(s) each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  if [ ! -x "build-fuzz/fuzz_$target" ]; then
    echo "fuzz.sh: no target $target" >&2
    exit 2
  fi
  seed_target "$target"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
printf '\n%-22s %12s %8s %8s %8s %8s\n' target runs cov ft corpus crashes
for target in "${targets[@]}"; do
  log=fuzz/logs/$target.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{ s += $2 } END { print s + 0 }')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{ print $2 }')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | awk '{ print $2 }')
  corpus=$(ls "fuzz/corpus/$target" | wc -l)
  crashes=$(cat "fuzz/logs/$target.crashes")
  [ "$crashes" = 0 ] || status=1
  printf '%-22s %12s %8s %8s %8s %8s\n' "$target" "${runs:-0}" "${cov:-?}" "${ft:-?}" "$corpus" "$crashes"
done
[ $status = 0 ] || echo "fuzz.sh: crash inputs are in fuzz/crashes/ (logs in fuzz/logs/)"
exit $status
