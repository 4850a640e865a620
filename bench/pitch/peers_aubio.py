"""aubio's readings of the tuner's corpus, by its YIN and YIN-FFT methods: each is fed the
recording a hop at a time and reads the last 2,048 samples, the same windows as the tuner's
detector. Writes OUT/aubio-yin.json and OUT/aubio-yinfft.json in the form pitch_bench scores.
Usage: python3 peers_aubio.py CORPUS_DIR OUT_DIR   (Debian's python3-aubio and python3-numpy)
"""

import json
import struct
import sys
import time
from pathlib import Path

import aubio
import numpy

# Least confidence taken as a reading: aubio gives a pitch for every window, and its own demos
# drop those below 0.8. YIN-FFT's confidence is 0 on a pure tone, so its readings are all taken
# (aubio's own silence gate, -50 dBFS, still applies).
CONFIDENCE = {"yin": 0.8, "yinfft": 0.0}


def read_wav(path):
    data = path.read_bytes()
    at = 12
    while at + 8 <= len(data):
        chunk, size = struct.unpack_from("<4sI", data, at)
        if chunk == b"data":
            return numpy.frombuffer(data, dtype="<f4", count=size // 4, offset=at + 8)
        at += 8 + size + (size & 1)
    raise ValueError(f"{path}: no data chunk")


def main():
    if len(sys.argv) != 3:
        print("usage: peers_aubio.py CORPUS_DIR OUT_DIR", file=sys.stderr)
        return 2
    corpus_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    corpus = json.loads((corpus_dir / "corpus.json").read_text())
    rate, window, hop = int(corpus["rate"]), corpus["window"], corpus["hop"]
    recordings = [(r["name"], read_wav(corpus_dir / f"{r['name']}.wav")) for r in corpus["recordings"]]
    for method in ("yin", "yinfft"):
        readings, windows, seconds = {}, 0, 0.0
        for name, samples in recordings:
            detector = aubio.pitch(method, window, hop, rate)
            detector.set_unit("Hz")
            values = []
            hops = len(samples) // hop
            start = time.process_time()
            for k in range(hops):
                hz = detector(samples[k * hop : (k + 1) * hop])[0]
                # After hop k the detector holds samples up to (k + 1) * hop: the window that
                # starts at (k + 1) * hop - window.
                if (k + 1) * hop >= window:
                    values.append(float(hz) if hz > 0 and detector.get_confidence() >= CONFIDENCE[method] else None)
            seconds += time.process_time() - start
            windows += hops
            readings[name] = values
        us = seconds * 1e6 / windows
        out = {"peer": f"aubio-{method}", "us_per_window": us, "readings": readings}
        (out_dir / f"aubio-{method}.json").write_text(json.dumps(out))
        print(f"aubio-{method}: {windows} windows, {us:.1f} us a window")
    return 0


if __name__ == "__main__":
    sys.exit(main())
