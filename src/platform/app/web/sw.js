// The game's offline copy: every file of one build, kept under a cache named
// after that build. A new build's worker fills its own cache in the background
// and waits; the page tells it to take over at its next start (before it loads
// anything), and the old caches go then.
'use strict';
const BUILD = '@BUILD_VERSION@';
const FILES = @BUILD_FILES@;
const CACHE = 'copperwhistle-' + BUILD;
const PREFIX = 'copperwhistle-';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

const scope = new URL(self.registration.scope);
const kept = new Set(FILES.map((f) => new URL(f, scope).pathname));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  // The page itself is kept whatever its query (the query is the game's command line).
  const page = request.mode === 'navigate' && url.pathname.startsWith(scope.pathname);
  if (!page && !kept.has(url.pathname)) return;
  const key = page ? new URL('index.html', scope).href : url.href;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
