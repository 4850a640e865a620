// The page's service worker: keeps the page, its code and its own data in a cache named after the
// build, so that the app starts offline after one visit. Only the files of this list (and the
// folder's address, which is the page) are answered from the cache; every other request, the
// downloads from our server among them, goes to the network untouched: the app keeps its own
// copies of those. A new build is a new version: its worker fills a cache of its own in the
// background and takes over at the next start of the page (which asks it to, see the page).
'use strict';
const VERSION = '@STRUMORA_WEB_VERSION@';
const CACHE = 'strumora-' + VERSION;
// Fetched at install: everything a start needs, every screen's files and the sounds included.
const PAGE_FILES = [
  'strumora.html', 'strumora.js', 'strumora.wasm', 'strumora.data', 'strumora-screens.js',
  'strumora-screens.data', 'strumora-later.js',
  'strumora-later.data', 'manifest.webmanifest', 'strumora-256.png', 'strumora-512.png',
  'strumora-capture.js',
];
// Kept when a sharp screen's page asks (or once fetched): only such a screen needs them.
const LATER_FILES = ['strumora-sharp.js', 'strumora-sharp.data'];
const scope = new URL(self.registration.scope);

self.addEventListener('install', (event) => {
  // The browser's own cache answers what the page has just loaded (revalidated: the host sends
  // no-cache), so filling this cache costs little more than asking.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE_FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  // Older builds' caches go once this build is the one in use. The first worker also takes the open
  // page at once, so that the files it fetches later (the sharper images) are kept too; a later
  // build only activates at a start, when the page asks it to.
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('strumora-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'strumora-take-over') self.skipWaiting();
  if (event.data === 'strumora-keep-sharp') {
    // Asked at every start: only what the cache does not hold yet is fetched.
    event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(LATER_FILES.map((f) =>
      cache.match(f).then((kept) => kept || cache.add(new Request(f, { cache: 'no-cache' })))))));
  }
});

// The name of one of our files that url stands for ('strumora.html' for the folder), or null.
function pageFile(url) {
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'strumora.html';
  return PAGE_FILES.includes(name) || LATER_FILES.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = pageFile(new URL(event.request.url));
  if (name === null) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(name);
    if (kept) return kept;
    const response = await fetch(event.request);
    if (response.ok && response.status === 200) cache.put(name, response.clone());
    return response;
  }));
});
