#!/usr/bin/env bash
# Builds Strumora for the browser and serves it on this machine only:
#   scripts/web.sh [--port N]      builds, then serves http://127.0.0.1:N/strumora.html (default 8080)
#                                  as a host would: gzipped, revalidated, with the right types
#   scripts/web.sh --build-only    builds and prints the folder that holds the page
# Two stages: a native build (NATIVE_BUILD_DIR, default build/) draws the images, synthesizes the
# sounds and copies the fonts and data; the WebAssembly build (BUILD_DIR, default build-web-app/)
# packs them into the page, whose files end up in BUILD_DIR/site/. Installs what is missing first
# (scripts/deps.sh, scripts/web-setup.sh). Extra arguments after "--" go to the web build's cmake.
# The page is built for size (MinSizeRel; WEB_BUILD_TYPE overrides). CMAKE_BUILD_PARALLEL_LEVEL sets
# the number of build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
build_only=0
cmake_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) build_only=1 ;;
        --port)
            [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
            port=$2
            shift
            ;;
        --port=*) port=${1#--port=} ;;
        --) shift; cmake_args=("$@"); break ;;
        -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
    esac
    shift
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "web.sh: the port must be a number from 1 to 65535, not '$port'" >&2
    exit 2
fi

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
native=${NATIVE_BUILD_DIR:-build}
web=${BUILD_DIR:-build-web-app}

# Stage one, native: only the targets that make the resource folder.
{
    scripts/deps.sh
    if [ ! -f "$native/CMakeCache.txt" ]; then
        cmake -S . -B "$native" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
    fi
    cmake --build "$native" -j"$jobs" --target strumora-art strumora-fonts strumora-samples strumora-data-files \
        strumora-icons
} >&2

# Stage two, WebAssembly: the app with the resources packed in.
{
    scripts/web-setup.sh
    prefix=$(scripts/web-setup.sh --prefix)
    export NODE_PATH=/usr/share/nodejs
    emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE="${WEB_BUILD_TYPE:-MinSizeRel}" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DSTRUMORA_NATIVE_RESOURCES="$PWD/$native/resources" ${cmake_args[@]+"${cmake_args[@]}"}
    cmake --build "$web" -j"$jobs" --target strumora
} >&2

site=$PWD/$web/site
if [ "$build_only" = 1 ]; then
    echo "$site"
    exit 0
fi
echo "Strumora: http://127.0.0.1:$port/strumora.html (Ctrl-C stops the server)"
exec python3 scripts/web-serve.py "$site" "$port"
