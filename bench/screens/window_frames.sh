#!/usr/bin/env bash
# Frames of the playing screens in a real window under Mesa's software GL driver (llvmpipe), with
# each of SDL's GL renderers, on the machine as it is and then with a busy loop on every core:
#   bench/screens/window_frames.sh [BUILD_DIR] [benchmark options...]
# Starts its own Xvfb (a screen large enough for the tablet's window) and uses SDL's dummy audio
# driver. Needs xvfb (scripts/deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
shift || true
bench="$build/bench/screens/window_frames_bench"
[ -x "$bench" ] || { echo "window_frames.sh: build $bench first" >&2; exit 2; }

display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 2048x2200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
busy=()
stop() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
sleep 1

run() {
    local label=$1
    shift
    for driver in opengl opengles2; do
        echo "== $label, SDL_RENDER_DRIVER=$driver"
        DISPLAY=$display SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=$driver LIBGL_ALWAYS_SOFTWARE=1 \
            "$bench" "$@"
    done
}

run quiet "$@"
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    busy+=($!)
done
run "loaded (a busy loop on each of $(nproc) cores)" "$@"
