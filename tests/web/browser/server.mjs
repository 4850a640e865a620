// A static file server for the web build's output folder on the loopback interface, on a port the
// system picks. It keeps a record of every response (path, status, bytes sent and what gzip would
// make of them, time since the server started) so the test can say what a first load costs. The
// gzip sizes are worked out after the fact, so they do not slow the load being measured.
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
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-store',
    });
    res.end(req.method === 'HEAD' ? undefined : body);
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
