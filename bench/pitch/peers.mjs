// The npm peers' readings of the tuner's corpus: pitchy (McLeod's method) and pitchfinder's YIN,
// each given every 2,048-sample window at the corpus's hop, as the tuner's detector is. Writes
// OUT/pitchy.json and OUT/pitchfinder-yin.json in the form pitch_bench scores.
// Usage: node peers.mjs MODULES_DIR CORPUS_DIR OUT_DIR

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { createRequire } from "node:module";

const [modules, corpusDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node peers.mjs MODULES_DIR CORPUS_DIR OUT_DIR");
  process.exit(2);
}
const { PitchDetector } = await import(pathToFileURL(join(modules, "pitchy", "index.js")).href);
const pitchfinder = createRequire(join(modules, "package.json"))("pitchfinder");

const corpus = JSON.parse(readFileSync(join(corpusDir, "corpus.json"), "utf8"));
const { rate, window, hop } = corpus;

// The samples of a mono 32-bit float WAV file as pitch_corpus writes it.
function readWav(path) {
  const bytes = readFileSync(path);
  let at = 12;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString("latin1", at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === "data") {
      const copy = new Uint8Array(bytes.subarray(at + 8, at + 8 + size));
      return new Float32Array(copy.buffer);
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${path}: no data chunk`);
}

const recordings = corpus.recordings.map((r) => ({ name: r.name, samples: readWav(join(corpusDir, `${r.name}.wav`)) }));

// Each peer turns one window into a pitch in Hz or null.
const pitchy = PitchDetector.forFloat32Array(window);
const CLARITY = 0.9; // pitchy's own threshold for a key maximum
const peers = {
  pitchy: (w) => {
    const [hz, clarity] = pitchy.findPitch(w, rate);
    return clarity >= CLARITY && hz > 0 ? hz : null;
  },
  "pitchfinder-yin": (() => {
    const detect = pitchfinder.YIN({ sampleRate: rate });
    return (w) => {
      const hz = detect(w);
      return hz && Number.isFinite(hz) ? hz : null;
    };
  })(),
};

for (const [name, detect] of Object.entries(peers)) {
  const readings = {};
  let windows = 0;
  const start = process.cpuUsage();
  for (const r of recordings) {
    const list = [];
    for (let at = 0; at + window <= r.samples.length; at += hop) {
      list.push(detect(r.samples.subarray(at, at + window)));
      ++windows;
    }
    readings[r.name] = list;
  }
  const used = process.cpuUsage(start); // processor time, so that a loaded machine counts our share
  const us = (used.user + used.system) / windows;
  writeFileSync(join(outDir, `${name}.json`), JSON.stringify({ peer: name, us_per_window: us, readings }));
  console.log(`${name}: ${windows} windows, ${us.toFixed(1)} us a window`);
}
