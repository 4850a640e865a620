#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need (only those missing).
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config clang clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-comfortaa fonts-quicksand fonts-dancingscript fonts-lobster fonts-dejavu-core
  lame sox xvfb xauth xdg-utils xdotool imagemagick
  # Tests only: the video viewer's page is loaded in headless Chromium.
  chromium
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
