#!/usr/bin/env bash
# The tuner's detector and its peers on the same corpus in one run: writes the corpus with
# pitch_corpus, has pitchy and pitchfinder (npm) and aubio's YIN and YIN-FFT (Debian's python3-aubio)
# read it, then runs pitch_bench's corpus benchmarks, which score ours and each peer's readings
# alike: worst cents on plucks and on sines, the first stable reading after the onset, readings
# before the note, and processor microseconds a window.
# Usage: bench/pitch/run_peers.sh [BUILD_DIR]   (default build/, configured with STRUMORA_BENCH=ON)
# The npm packages go into PEERS_MODULES (default ~/.cache/strumora-pitch-peers), outside the
# repository; they are only measured against, never shipped.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
python=${PYTHON:-/usr/bin/python3}
modules=${PEERS_MODULES:-${XDG_CACHE_HOME:-$HOME/.cache}/strumora-pitch-peers}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -f "$modules/node_modules/pitchy/index.js" ] || [ ! -d "$modules/node_modules/pitchfinder" ]; then
    mkdir -p "$modules"
    [ -f "$modules/package.json" ] || echo '{"private": true}' > "$modules/package.json"
    npm install --prefix "$modules" --no-audit --no-fund pitchy@4.1.0 pitchfinder@2.3.4 >/dev/null
fi
if ! "$python" -c 'import aubio, numpy' 2>/dev/null; then
    echo "run_peers.sh: $python needs aubio and numpy (apt-get install python3-aubio python3-numpy)" >&2
    exit 1
fi
for tool in pitch_corpus pitch_bench; do
    if [ ! -x "$build/bench/pitch/$tool" ]; then
        echo "run_peers.sh: no $build/bench/pitch/$tool (cmake --build $build --target $tool)" >&2
        exit 1
    fi
done

mkdir -p "$work/readings"
"$build/bench/pitch/pitch_corpus" "$work/corpus"
node bench/pitch/peers.mjs "$modules/node_modules" "$work/corpus" "$work/readings"
"$python" bench/pitch/peers_aubio.py "$work/corpus" "$work/readings"
STRUMORA_PITCH_PEERS="$work/readings" "$build/bench/pitch/pitch_bench" --benchmark_filter=corpus
