#!/usr/bin/env bash
# Builds the C libraries the engine links for the web build (WebAssembly, with threads) from
# Debian's own source packages, into a cache outside the tracked files:
#   VELMORA_WEB_DEPS (default: build-web-deps/ in the repository, ignored by git)
#     src/<package>/   what `apt-get source` unpacked
#     prefix/          include/ and lib/ of every library, found by the web build's toolchain
#     stamps/<package> written when a library is in prefix/; a stamped library is not rebuilt
# Emscripten's own ports would be downloaded from the internet; these are not. Prints the
# prefix on its last line. Remove the cache to build everything afresh (another emscripten).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${VELMORA_WEB_DEPS:-$root/build-web-deps}
prefix=$cache/prefix
jobs=${VELMORA_WEB_JOBS:-6}

./scripts/install-deps.sh --web >&2
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules, which
# a node from elsewhere does not search.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Every object of a threaded WebAssembly program must be built for shared memory.
export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread"

mkdir -p "$cache/src" "$prefix/include" "$prefix/lib" "$cache/stamps"
log=$cache/build.log

# Unpacks Debian's source package $1 (once) and prints its folder.
source_of() {
  local package=$1 dir
  dir=$(find "$cache/src/$package" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1)
  if [ -z "$dir" ]; then
    mkdir -p "$cache/src/$package"
    # A security update's source is not on every mirror: then the release's.
    (cd "$cache/src/$package" && { apt-get source -qq "$package" >>"$log" 2>&1 ||
      apt-get source -qq "$package/bookworm" >>"$log" 2>&1; }) ||
      { echo "web-deps: apt-get source $package failed (see $log)" >&2; exit 1; }
    dir=$(find "$cache/src/$package" -mindepth 1 -maxdepth 1 -type d | head -n1)
  fi
  echo "$dir"
}

# A CMake project built and installed into the prefix; extra arguments are its options.
cmake_library() {
  local src=$1
  shift
  local build=$cache/build/$(basename "$src")
  rm -rf "$build"
  # The configure checks that run a test program run it under node; emcmake's default adds a
  # flag that newer nodes refuse, which fails every such check.
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)" "$@" >>"$log" 2>&1
  cmake --build "$build" --parallel "$jobs" >>"$log" 2>&1
  cmake --install "$build" >>"$log" 2>&1
}

# C files compiled straight into a static library (projects whose own build needs tools the
# web build has no use for).
objects_library() {
  local name=$1 src=$2
  shift 2
  local build=$cache/build/$name
  rm -rf "$build" && mkdir -p "$build"
  local objects=()
  for file in "$@"; do
    local object=$build/$(basename "${file%.c}").o
    emcc $CFLAGS -c "$src/$file" -o "$object" ${EXTRA_CFLAGS:-} >>"$log" 2>&1
    objects+=("$object")
  done
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

build_zlib() {
  # Debian's tree leaves out the Windows files its CMake project names: the sources directly.
  local src
  src=$(source_of zlib)
  [ -f "$src/zconf.h" ] || cp "$src/zconf.h.in" "$src/zconf.h"
  EXTRA_CFLAGS="-DHAVE_UNISTD_H -DHAVE_STDARG_H" objects_library z "$src" adler32.c compress.c crc32.c \
    deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c \
    uncompr.c zutil.c
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libspng() {
  # One source file; its CMake project would build the shared library as well.
  local src
  src=$(source_of libspng)
  EXTRA_CFLAGS="-DSPNG_STATIC -I$prefix/include" objects_library spng "$src" spng/spng.c
  cp "$src/spng/spng.h" "$prefix/include/"
}

build_libjpeg_turbo() {
  # Its size checks run test programs, which the cross build cannot answer reliably: wasm32's
  # sizes are given.
  cmake_library "$(source_of libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
}

build_freetype() {
  cmake_library "$(source_of freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
}

build_tinyxml2() {
  cmake_library "$(source_of tinyxml2)" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
}

build_box2d() {
  cmake_library "$(source_of box2d)" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF \
    -DBOX2D_BUILD_DOCS=OFF
}

build_libsndfile() {
  # Only the file information the engine reads (WAV and its kin); the browser decodes the
  # game's MP3 files itself.
  cmake_library "$(source_of libsndfile)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
}

build_sqlite3() {
  # Debian's package is SQLite's full tree: its amalgamation is made with the host's tools
  # (tclsh), then compiled for the web. The browser's file system has no shared memory between
  # processes, so the store keeps a rollback journal there in place of the write-ahead log.
  local src build
  src=$(source_of sqlite3)
  build=$cache/build/sqlite3-amalgamation
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && "$src/configure" >>"$log" 2>&1 && make sqlite3.c >>"$log" 2>&1)
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
  EXTRA_CFLAGS="-DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_WAL" objects_library sqlite3 "$build" sqlite3.c
}

build_libplist() {
  # The C library only (the C++ wrappers are not used); its configure script would need the
  # autotools.
  local src
  src=$(source_of libplist)
  EXTRA_CFLAGS="-I$src/include -I$src/src -I$src/libcnary/include -DHAVE_STRPTIME -DHAVE_MEMMEM -DHAVE_GMTIME_R -DHAVE_LOCALTIME_R -DHAVE_TM_TM_GMTOFF -DHAVE_TM_TM_ZONE" \
    objects_library plist "$src" src/base64.c src/bplist.c src/bytearray.c src/hashtable.c src/plist.c \
    src/ptrarray.c src/time64.c src/xplist.c libcnary/node.c libcnary/node_list.c
  mkdir -p "$prefix/include/plist"
  cp "$src/include/plist/plist.h" "$prefix/include/plist/"
}

build_rapidjson() {
  local src
  src=$(source_of rapidjson)
  rm -rf "$prefix/include/rapidjson"
  cp -r "$src/include/rapidjson" "$prefix/include/"
}

package=""
trap '[ $? -eq 0 ] || [ -z "$package" ] || echo "web-deps: $package did not build (see $log)" >&2' EXIT
for package in zlib libspng libjpeg-turbo freetype sqlite3 tinyxml2 libplist box2d libsndfile rapidjson; do
  [ -f "$cache/stamps/$package" ] && continue
  echo "web-deps: building $package for the web" >&2
  "build_${package//-/_}"
  touch "$cache/stamps/$package"
done
package=""
echo "$prefix"
