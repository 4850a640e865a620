#!/usr/bin/env bash
# Smoke test of the real binary: a window under Xvfb runs a scripted second, takes a screenshot and
# quits; the screenshot must not be blank. A headless run of the same script must work too.
# Usage: scripts/smoke.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
BIN="$BUILD_DIR/strumora"
CHECK="$BUILD_DIR/png_check"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/script.txt" <<SCRIPT
wait 400
touch began 40 40
wait 100
touch ended 40 40
wait 500
screenshot $work/window.png
quit
SCRIPT

echo "smoke: window run under Xvfb"
SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$BIN" --data-dir "$work/data" --script "$work/script.txt" --log "$work/window.log" \
  --audio-log "$work/window-audio.log"
"$CHECK" "$work/window.png"

echo "smoke: headless run"
sed "s#$work/window.png#$work/headless.png#" "$work/script.txt" > "$work/headless.txt"
timeout 60 "$BIN" --headless --data-dir "$work/data-headless" --script "$work/headless.txt" --log "$work/headless.log"
"$CHECK" "$work/headless.png"

echo "smoke: a bad script line exits with status 2"
echo "dance" > "$work/bad.txt"
set +e
"$BIN" --headless --script "$work/bad.txt" 2> "$work/bad.err"
status=$?
set -e
if [ "$status" -ne 2 ]; then
  echo "smoke: expected exit status 2 for a bad script, got $status" >&2
  exit 1
fi
echo "smoke: passed"
