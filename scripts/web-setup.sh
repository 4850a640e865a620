#!/usr/bin/env bash
# Installs Debian's Emscripten (only when missing) and builds the WebAssembly libraries the web
# build links into a cache outside the clone, reused while it matches the compiler and sources:
# GoogleTest (from Debian's googletest sources) and nlohmann-json (header-only: Debian's headers and
# CMake files). `web-setup.sh --prefix` only prints the prefix they are installed into.
# WEB_CACHE sets the cache folder (default: ${XDG_CACHE_HOME:-~/.cache}/strumora-web).
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten googletest nlohmann-json3-dev)
cache=${WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/strumora-web}
prefix=$cache/prefix
if [ "${1:-}" = "--prefix" ]; then
    echo "$prefix"
    exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Emscripten needs a node of version 12 or later; the one a machine already has (from Debian or
# elsewhere) serves, else Debian's is installed.
command -v node >/dev/null || missing+=(nodejs)
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Emscripten's tools are node scripts that expect Debian's node modules (acorn), whichever node
# runs them.
export NODE_PATH=/usr/share/nodejs

# The cache holds what these versions built; anything else is rebuilt from scratch.
stamp="emscripten $(dpkg-query -W -f='${Version}' emscripten)"
stamp+=" googletest $(dpkg-query -W -f='${Version}' googletest)"
stamp+=" nlohmann-json $(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
if [ -f "$prefix/stamp" ] && [ "$(cat "$prefix/stamp")" = "$stamp" ]; then
    exit 0
fi

echo "web-setup: building the WebAssembly libraries into $prefix"
rm -rf "$prefix" "$cache/googletest-build"
mkdir -p "$prefix/include" "$prefix/share/cmake"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# GoogleTest without threads (the tests run single-threaded under node) and with exceptions, which
# Emscripten leaves off unless asked.
emcmake cmake -S /usr/src/googletest -B "$cache/googletest-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
    -DCMAKE_CXX_FLAGS=-fexceptions >/dev/null
cmake --build "$cache/googletest-build" -j"$jobs" >/dev/null
cmake --install "$cache/googletest-build" >/dev/null
rm -rf "$cache/googletest-build"

# nlohmann-json is headers only: the same files serve every target. Its CMake files find the headers
# relative to themselves.
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

echo "$stamp" >"$prefix/stamp"
