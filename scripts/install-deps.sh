#!/usr/bin/env bash
# Installs everything the build, the game and the tests need on a fresh Debian 12 machine.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config ccache git clang-format
  libsdl2-dev libfaudio-dev liblua5.1-0-dev
  libtomcrypt-dev libtommath-dev libpng-dev
  nlohmann-json3-dev libboost-dev libutf8proc-dev
  libgl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core fonts-ipafont-gothic
  espeak-ng sox
  libsqlite3-dev libpq-dev postgresql libcurl4-openssl-dev python3
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
