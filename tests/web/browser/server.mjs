// A static file server for the web build's output folder on the loopback interface, on a port the
// system picks. It keeps a record of every response (path, status, bytes sent and what gzip would
// make of them, time since the server started) so the test can say what a first load costs. The
// gzip sizes are worked out after the fact, so they do not slow the load being measured. It can also
// stand for a slow network (setLink) or none (setOffline).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.wav': 'audio/wav',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};

export async function startServer(root) {
  const base = fs.realpathSync(root);
  const gzipSizes = new Map();
  const log = [];
  const started = performance.now();

  // Fills in gzipBytes of the records given (default: all).
  const measureGzip = (records = log) => {
    for (const r of records) {
      if (!r.file) continue;
      if (!gzipSizes.has(r.file)) gzipSizes.set(r.file, zlib.gzipSync(fs.readFileSync(r.file), { level: 9 }).length);
      r.gzipBytes = gzipSizes.get(r.file);
    }
    return records;
  };

  // A slow link shared by every response (setLink), or null: as fast as the loopback.
  let link = null;
  // Offline, every request is dropped unanswered, as without a network (its path kept in offlineHits).
  let offline = false;
  const offlineHits = [];
  const server = http.createServer((req, res) => {
    if (offline) {
      offlineHits.push(req.url);
      req.socket.destroy();
      return;
    }
    const record = { path: req.url, status: 0, bytes: 0, gzipBytes: 0, file: null, at: performance.now() - started };
    log.push(record);
    const reply = (status, body, type = 'text/plain; charset=utf-8') => {
      record.status = status;
      res.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      res.end(body);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return reply(405, 'method not allowed\n');
    let relative;
    try {
      relative = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      return reply(400, 'bad path\n');
    }
    if (relative.endsWith('/')) relative += 'index.html';
    // Only files inside the served folder, also through symbolic links.
    let file;
    try {
      file = fs.realpathSync(path.join(base, path.normalize(relative)));
    } catch {
      return reply(404, 'not found\n');
    }
    if (file !== base && !file.startsWith(base + path.sep)) return reply(404, 'not found\n');
    let body;
    try {
      body = fs.readFileSync(file);
    } catch {
      return reply(404, 'not found\n');
    }
    record.bytes = body.length;
    record.file = file;
    record.status = 200;
    const headers = {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    };
    const slow = link;
    if (!slow) {
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    // Over the slow link: gzipped as a host would send it (but the PNG icons), after the latency,
    // in chunks each sent when the one link shared by all responses has carried the ones before.
    if (path.extname(file) !== '.png' && /gzip/.test(req.headers['accept-encoding'] ?? '')) {
      body = zlib.gzipSync(body, { level: 6 });
      headers['Content-Encoding'] = 'gzip';
    }
    res.writeHead(200, { ...headers, 'Content-Length': body.length });
    if (req.method === 'HEAD') return res.end();
    const CHUNK = 16384;
    let offset = 0;
    const sendNext = () => {
      if (offset >= body.length) return res.end();
      const chunk = body.subarray(offset, offset + CHUNK);
      offset += chunk.length;
      const now = performance.now();
      slow.freeAt = Math.max(slow.freeAt, now) + (chunk.length * 8 * 1000) / slow.bitsPerSecond;
      setTimeout(() => {
        res.write(chunk);
        sendNext();
      }, slow.freeAt - now);
    };
    setTimeout(sendNext, slow.latencyMs);
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    log,
    measureGzip,
    // A time of this process's performance.now() on the clock of the records' times.
    at: (now) => now - started,
    // { bitsPerSecond, latencyMs } or null.
    setLink: (value) => {
      link = value ? { ...value, freeAt: 0 } : null;
    },
    setOffline: (value) => {
      offline = value;
    },
    offlineHits: () => [...offlineHits],
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections?.();
    }),
  };
}
