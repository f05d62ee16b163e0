// Offline once loaded: every answer from the network is kept, and kept answers serve the
// page when the network fails. The network comes first, so a new version is seen at once.
const CACHE = 'glimra-site';

// What adding the page to a home screen needs, kept at once: the manifest and its icons.
const INSTALL = ['manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  self.skipWaiting();
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(INSTALL)).catch(() => {}));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// Opened once for all the answers while this worker runs.
let opened = null;
const cacheOf = () => (opened = opened || caches.open(CACHE));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await cacheOf();
    // The kept copy is looked up while the network answers, not after it.
    const keptOne = cache.match(request).catch(() => undefined);
    try {
      const response = await fetch(request);
      if (response.ok) {
        // A file kept for the first time is kept before it is answered, so that a look
        // into the cache after the fetch finds it; one kept already is written again
        // only when it changed (its validator differs), after the answer: a reload then
        // waits on no writing.
        const kept = await keptOne;
        const tag = response.headers.get('ETag');
        if (!kept) await cache.put(request, response.clone());
        else if (!tag || kept.headers.get('ETag') !== tag) event.waitUntil(cache.put(request, response.clone()));
      }
      return response;
    } catch (error) {
      const kept = await keptOne;
      if (kept) return kept;
      throw error;
    }
  })());
});
