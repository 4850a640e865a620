#!/usr/bin/env bash
# Installs what is missing, builds, and starts the app; arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec build/strumora "$@"
