// The reference run: the native app, headless, walks the same path as the browser test (title page,
// two slow drags up the page, the tools menu with its first-run help closed, the chord library,
// the picker to D major, play) and saves a PNG at each stop.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { decodePng } from './png.mjs';

// The stops, in order, that both runs photograph.
export const STOPS = ['title', 'scrolled', 'tools', 'chords_c', 'chords_d', 'playing'];

// The picker wheel's centre band sits this many content units above the screen's bottom edge, and
// a row is this many units tall; the key column is at this share of the width.
export const WHEEL_BAND_ABOVE_BOTTOM = 111;
export const WHEEL_ROW = 32;
export const KEY_COLUMN_AT = 100 / 360;
// From C the wheel moves two rows down to D.
export const KEY_ROWS_TO_D = 2;

// A slow drag that ends at rest (so the page does not fling on), in content units.
export function dragLines(x, y0, y1) {
  const lines = [`touch began ${x} ${y0}`];
  for (let i = 1; i <= 8; ++i) lines.push(`touch moved ${x} ${Math.round(y0 + ((y1 - y0) * i) / 8)}`, 'wait 16');
  lines.push('wait 150', `touch moved ${x} ${y1}`, `touch ended ${x} ${y1}`);
  return lines;
}

// The content size the app reports for a device, from a short run's log.
export function contentSize(bin, device, work) {
  fs.mkdirSync(work, { recursive: true });
  const script = path.join(work, `size-${device}.txt`);
  const log = path.join(work, `size-${device}.log`);
  fs.writeFileSync(script, 'quit\n');
  execFileSync(bin, ['--headless', '--device', device, '--data-dir', path.join(work, `size-data-${device}`), '--script', script, '--log', log], {
    stdio: 'ignore',
    timeout: 60_000,
  });
  const m = /Content size: ([\d.]+) x ([\d.]+)/.exec(fs.readFileSync(log, 'utf8'));
  if (!m) throw new Error(`the native app did not report its content size (see ${log})`);
  return { width: Number(m[1]), height: Number(m[2]) };
}

// Runs the reference path on device and returns { size, images: { stop: decoded PNG }, files }.
export function nativeReferences({ bin, device, work }) {
  fs.mkdirSync(work, { recursive: true });
  const size = contentSize(bin, device, work);
  const x = Math.round(size.width / 2);
  const shot = (stop) => `screenshot ${path.join(work, `native_${stop}.png`)}`;
  const wheelY = Math.round(size.height - WHEEL_BAND_ABOVE_BOTTOM + WHEEL_ROW * KEY_ROWS_TO_D);
  const wheelX = Math.round(size.width * KEY_COLUMN_AT);
  const lines = [
    'wait 3000', shot('title'),
    ...dragLines(x, size.height - 80, 60), 'wait 600',
    ...dragLines(x, size.height - 80, 60), 'wait 1200', shot('scrolled'),
    'tap tools_lt', 'wait 800', 'tap help', 'wait 500', shot('tools'),
    'tap chords_lt', 'wait 900', shot('chords_c'),
    'tap pickerOpen', 'wait 500', `touch began ${wheelX} ${wheelY}`, `touch ended ${wheelX} ${wheelY}`, 'wait 500',
    'tap pickerClose', 'wait 900', shot('chords_d'),
    'tap play', 'wait 400', shot('playing'),
    'quit',
  ];
  const script = path.join(work, 'reference.txt');
  const log = path.join(work, 'reference.log');
  fs.writeFileSync(script, lines.join('\n') + '\n');
  try {
    execFileSync(bin, ['--headless', '--device', device, '--data-dir', path.join(work, 'reference-data'), '--script', script, '--log', log], {
      stdio: 'ignore',
      timeout: 120_000,
    });
  } catch (e) {
    const tail = fs.existsSync(log) ? fs.readFileSync(log, 'utf8').trim().split('\n').slice(-3).join('\n') : '(no log)';
    throw new Error(`the native reference run failed (${e.message.split('\n')[0]}); its log ends:\n${tail}`);
  }
  const images = {};
  const files = {};
  for (const stop of STOPS) {
    files[stop] = path.join(work, `native_${stop}.png`);
    images[stop] = decodePng(fs.readFileSync(files[stop]), files[stop]);
  }
  return { size, images, files };
}
