#!/usr/bin/env python3
"""Writes the play-along take the scenario tests and screenshots hear through --mic.

Usage: scripts/make-playalong-take.py [BUILD_DIR] [OUT.wav]
(defaults: build/ and tests/screens/listen/playalong-c-g7-two-late-changes.wav)

The progressions screen on its first progression (C, G7 in C), two strums a chord, at 120 bpm:
the file starts with the count-in's first click and every strum comes 25 ms after its beat (the
latency the tests store). Our click sounds on every beat, count-in included, as a microphone
hears it. After the four count-in beats, beat by beat (500 ms each):
  bar 1: C, C 20 ms early | bar 2: C (late change), G7 | bar 3: C 30 ms early, a rest (the click
  alone) | bar 4: C (late change), G7.
The strums are strums of the listening corpus (make_listen_corpus) from their onsets on.
"""
import os
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    ROOT, "tests/screens/listen/playalong-c-g7-two-late-changes.wav")
RATE = 44100
BEAT_MS = 500.0
COUNT_IN = 4
LATENCY_MS = 25.0
CLICK_GAIN = 0.1
# (beat from bar 1, chord, shift in ms)
STRUMS = [(0, "C", 0), (1, "C", -20), (2, "C", 0), (3, "G7", 0), (4, "C", -30), (6, "C", 0), (7, "G7", 0)]
LENGTH_MS = (COUNT_IN + 8) * BEAT_MS + 600


def read(path):
    with wave.open(path) as f:
        assert f.getframerate() == RATE and f.getnchannels() == 1 and f.getsampwidth() == 2
        data = f.readframes(f.getnframes())
    return [v / 32768.0 for v in struct.unpack("<%dh" % (len(data) // 2), data)]


def main():
    names = {"C": "standard-C-down-samples", "G7": "standard-G7-down-samples"}
    strums = {}
    with tempfile.TemporaryDirectory() as folder:
        listing = subprocess.run(
            [os.path.join(BUILD, "bench/listen/make_listen_corpus"), os.path.join(ROOT, "art/synth/ukulele.ini"),
             folder] + list(names.values()), check=True, capture_output=True, text=True).stdout
        onsets = {line.split()[0]: float(line.split()[2]) for line in listing.splitlines()}
        for chord, name in names.items():
            samples = read(os.path.join(folder, name + ".wav"))
            strums[chord] = samples[int(onsets[name] / 1000 * RATE):]
    click = read(os.path.join(BUILD, "resources/audio/stick.wav"))
    take = [0.0] * int(LENGTH_MS / 1000 * RATE)

    def mix(samples, at_ms, gain=1.0):
        at = int(round(at_ms / 1000 * RATE))
        for i, v in enumerate(samples):
            if at + i >= len(take):
                break
            take[at + i] += v * gain

    for beat in range(COUNT_IN + 8):
        mix(click, beat * BEAT_MS + LATENCY_MS, CLICK_GAIN)
    for beat, chord, shift in STRUMS:
        mix(strums[chord], (COUNT_IN + beat) * BEAT_MS + LATENCY_MS + shift)
    with wave.open(OUT, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in take))


main()
