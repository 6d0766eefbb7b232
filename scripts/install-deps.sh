#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the content generator need.
# Quiet and instant when everything is already there; loud, naming the package, when
# something cannot be installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libspng-dev libturbojpeg0-dev libfreetype-dev fonts-dejavu-core fonts-nanum rapidjson-dev
  libtinyxml2-dev libplist-dev libsqlite3-dev libbox2d-dev zlib1g-dev
  openjdk-17-jdk-headless xvfb xauth desktop-file-utils
  libcairo2-dev libespeak-ng-dev libmp3lame-dev libsndfile1-dev
)
# ./fuzz.sh asks for the fuzz build's compiler as well.
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-14-dev); fi
# The web build (scripts/web-deps.sh, ./run.sh --web) compiles with emscripten, builds the C
# libraries from Debian's source packages (apt-get source needs dpkg-dev and a deb-src entry;
# SQLite's tree makes its single source file with tclsh) and tests in headless Chromium.
web_sources=/etc/apt/sources.list.d/velmora-web-src.sources
need_sources=0
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium dpkg-dev tcl)
  [ -f "$web_sources" ] || need_sources=1
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $need_sources -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: not root and no sudo; missing: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
if [ $need_sources -eq 1 ]; then
  echo "install-deps: adding Debian's source packages ($web_sources) for the web build"
  $sudo tee "$web_sources" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
fi
$sudo apt-get update -qq >/dev/null
[ ${#missing[@]} -eq 0 ] && exit 0
echo "install-deps: installing ${missing[*]}"
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  # Retry one by one so the failure names the package that cannot be installed.
  for p in "${missing[@]}"; do
    $sudo apt-get install -y -qq --no-install-recommends "$p" >/dev/null ||
      { echo "install-deps: cannot install package '$p'" >&2; exit 1; }
  done
fi
