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

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: not root and no sudo; missing: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  # Retry one by one so the failure names the package that cannot be installed.
  for p in "${missing[@]}"; do
    $sudo apt-get install -y -qq --no-install-recommends "$p" >/dev/null ||
      { echo "install-deps: cannot install package '$p'" >&2; exit 1; }
  done
fi
