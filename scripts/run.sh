#!/usr/bin/env bash
# Installs what is missing, builds the app and strumora-cli with their resources (no tests or
# benchmarks), and starts the app; arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh app
BUILD_DIR=${BUILD_DIR:-build}
# A first configure leaves the tests and benchmarks out; a tree that scripts/test.sh configured
# keeps them (it builds only the app's targets either way).
options=()
[ -f "$BUILD_DIR/CMakeCache.txt" ] || options=(-DSTRUMORA_TESTS=OFF -DSTRUMORA_BENCH=OFF)
BUILD_DIR=$BUILD_DIR BUILD_TARGET=strumora-app scripts/build.sh "${options[@]}"
exec "$BUILD_DIR/strumora" "$@"
