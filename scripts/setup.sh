#!/usr/bin/env bash
# Installs every package the build and the tests need, with one apt-get line.
# Does nothing slow when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libgles2-mesa-dev
  zlib1g-dev liblzma-dev libflac-dev libzstd-dev libgtk-3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev libpng-dev libglm-dev
  libfreetype-dev fonts-dejavu-core
  xvfb xauth xdotool x11-apps genisoimage xorriso sox pngcheck python3 mame-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
# mame-tools only for chdman: its recommended package is a whole emulator, which must never come along.
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}" mame-
