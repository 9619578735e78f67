#!/usr/bin/env bash
# Install every Debian package the build, the tests, the benchmarks and the game need.
# Idempotent: when everything is installed it only checks and returns.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git clang-format
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libgl1-mesa-dev libegl-dev
  libbox2d-dev libopenal-dev libsndfile1-dev libfreetype-dev fonts-dejavu-core
  libxml2-dev zlib1g-dev libstb-dev librsvg2-dev libcairo2-dev
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev nlohmann-json3-dev
  xvfb xauth locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
