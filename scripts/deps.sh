#!/usr/bin/env bash
# Installs the Debian packages a task needs (only those missing), with sudo when not root.
# Usage: scripts/deps.sh [app|test|web|package]...   (default: test)
#   app      build and run the app and strumora-cli
#   test     app, plus the tests, the formatter, the benchmarks and the screenshot tools
#   web      test, plus pngquant for the page's images, tcl for SQLite's build for the page, and
#            node and npm for the browser test (only when npm is not on PATH)
#   package  app, plus the tools that build and check the Debian package
set -euo pipefail
APP=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev rapidjson-dev libcurl4-openssl-dev libsqlite3-dev libcairo2-dev
  fonts-comfortaa fonts-quicksand fonts-dancingscript fonts-dejavu-core fonts-dejavu-extra
  help2man xdg-utils
)
TEST=(
  clang clang-format libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  sox xvfb xauth xdotool libx11-dev imagemagick poppler-utils
  # The video viewer's page is loaded in headless Chromium.
  chromium
)
PACKAGE=(dpkg-dev file lintian desktop-file-utils appstream dex man-db xvfb xauth)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(test)
wanted=()
for group in "${groups[@]}"; do
  case $group in
    app) wanted+=("${APP[@]}") ;;
    test) wanted+=("${APP[@]}" "${TEST[@]}") ;;
    web)
      wanted+=("${APP[@]}" "${TEST[@]}" pngquant tcl)
      command -v npm >/dev/null || wanted+=(nodejs npm)
      ;;
    package) wanted+=("${APP[@]}" "${PACKAGE[@]}") ;;
    *)
      echo "deps.sh: unknown group '$group' (app, test, web or package)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "deps.sh: these Debian packages are missing and installing them needs root:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "deps.sh: installing ${missing[*]}"
"${SUDO[@]}" apt-get update
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
