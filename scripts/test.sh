#!/usr/bin/env bash
# Installs what is missing, builds everything (the app, the tests and the benchmarks), and runs the
# whole test suite. Extra arguments go to cmake; CMAKE_BUILD_PARALLEL_LEVEL sets the number of build
# jobs and of tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/build.sh -DSTRUMORA_TESTS=ON -DSTRUMORA_BENCH=ON "$@"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
