#!/usr/bin/env bash
# Installs every Debian package Reelkeep needs to build, run and test; "setup.sh package" adds
# what scripts/package.sh needs to build and check the Debian package.
# Quick when everything is already there: apt-get runs only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config cmark
  libxml2-dev libxml2-utils libplist-dev libsdbus-c++-dev libsystemd-dev libzip-dev libpam0g-dev
  clang clang-format
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  dbus dbus-daemon psmisc xvfb xauth pkexec polkitd openssl util-linux xdg-utils
  poppler-utils at-spi2-core gsettings-desktop-schemas desktop-file-utils appstream
)
if [ "${1:-}" = package ]; then
  packages+=(debhelper dpkg-dev lintian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
