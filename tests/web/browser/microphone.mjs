// The fake microphone's recording for the browser test of the tuner, and what the desktop reads of
// it. The recording is a steady A4 and then every open string of the tunings the app knows, each
// a few seconds of a steady tone with two overtones, most of them a little off their note, so that
// a capture that loses or bends samples reads visibly off. Chromium plays it in as the microphone
// (--use-file-for-fake-audio-capture), over and over.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

export const RATE = 48000;
export const NOTE_SECONDS = 2;
// [note, Hz of the note with A4 = 440, cents off it as played]. The first is the steady A4; the rest
// are the strings of standard, low-G, D and baritone tuning, each once (A4 is among them).
export const NOTES = [
  ['A4', 440.0, 0],
  ['G4', 391.995, 6],
  ['C4', 261.626, -9],
  ['E4', 329.628, 13],
  ['G3', 195.998, -17],
  ['D4', 293.665, 4],
  ['F#4', 369.994, -11],
  ['B4', 493.883, 8],
  ['D3', 146.832, -5],
  ['B3', 246.942, 15],
];

// Writes the recording as a 16-bit mono WAV file of RATE frames a second.
export function writeTuningWav(file) {
  const perNote = RATE * NOTE_SECONDS;
  const frames = perNote * NOTES.length;
  const wav = Buffer.alloc(44 + frames * 2);
  wav.write('RIFF', 0);
  wav.writeUInt32LE(36 + frames * 2, 4);
  wav.write('WAVEfmt ', 8);
  wav.writeUInt32LE(16, 16);
  wav.writeUInt16LE(1, 20);  // integer PCM
  wav.writeUInt16LE(1, 22);  // mono
  wav.writeUInt32LE(RATE, 24);
  wav.writeUInt32LE(RATE * 2, 28);
  wav.writeUInt16LE(2, 32);
  wav.writeUInt16LE(16, 34);
  wav.write('data', 36);
  wav.writeUInt32LE(frames * 2, 40);
  NOTES.forEach(([, hz, cents], n) => {
    const f = hz * 2 ** (cents / 1200);
    for (let i = 0; i < perNote; ++i) {
      const t = i / RATE;
      const w = 2 * Math.PI * f * t;
      const v = 0.5 * Math.sin(w) + 0.2 * Math.sin(2 * w) + 0.1 * Math.sin(3 * w);
      wav.writeInt16LE(Math.round(0.6 * v * 32767), 44 + 2 * (n * perNote + i));
    }
  });
  fs.writeFileSync(file, wav);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Per note of NOTES: the median of the readings named that note, from pairs [note, cents]; null for
// a note never read.
export function medianByNote(readings) {
  const byNote = new Map(NOTES.map(([note]) => [note, []]));
  for (const [note, cents] of readings) byNote.get(note)?.push(cents);
  return new Map([...byNote].map(([note, list]) => [note, list.length ? median(list) : null]));
}

// What the desktop's tuner reads of the recording: strumora-cli pitch over the file, per note.
export function desktopReadings(cli, file) {
  const lines = JSON.parse(execFileSync(cli, ['pitch', file, '--json'], { encoding: 'utf8' }));
  return medianByNote(lines.filter((l) => l && l.note).map((l) => [l.note, l.cents]));
}
