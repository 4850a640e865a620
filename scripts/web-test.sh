#!/usr/bin/env bash
# Builds the pure libraries (theory, data tables, catalogues, the CLI) and their tests compiled to
# WebAssembly with Emscripten into BUILD_DIR (default build-web/), and runs the tests under node.
# Installs what is missing first (scripts/web-setup.sh). Extra arguments go to cmake;
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs and of tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-setup.sh
prefix=$(scripts/web-setup.sh --prefix)
export NODE_PATH=/usr/share/nodejs
BUILD_DIR=${BUILD_DIR:-build-web}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Node 18 and later would load the wasm file through fetch(), which cannot read a local path.
emcmake cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DSTRUMORA_PURE_ONLY=ON -DSTRUMORA_BENCH=OFF \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" "$@"
cmake --build "$BUILD_DIR" -j"$jobs"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$jobs"
