#!/usr/bin/env bash
# Installs what building, playing and testing the game need, on Debian.
# Only packages that are missing are installed.
set -euo pipefail

packages=(
  build-essential cmake
  libsdl1.2-dev libsdl-mixer1.2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick python3 python3-xlib
  # A window manager: sdl12-compat asks one for fullscreen.
  openbox
  # Installing and packaging: the icons (libpng), the desktop-file, metainfo,
  # man-page and package checks, and sdl12-compat to test the game on (it
  # installs beside SDL 1.2.15, in a folder of its own).
  libpng-dev desktop-file-utils appstream man-db lintian libsdl1.2-compat
  # The world editor's text: SDL_ttf for SDL 1.2 and the font it draws with.
  libsdl-ttf2.0-dev fonts-dejavu-core
  # Packs (a world in one zip file): libzip reads and writes them; the tests
  # make packs with the system's zip and ask xdg-mime what a pack is (through
  # shared-mime-info's database, which libfile-mimeinfo-perl reads for it).
  libzip-dev zlib1g-dev zip shared-mime-info xdg-utils libfile-mimeinfo-perl
)
# Given package names, installs those instead (tools/web.sh does).
if [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
