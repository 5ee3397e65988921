// The page's service worker: every file of the page kept in the browser's
// cache when it is installed, and served from there, so that the player opens
// without a network. It asks nothing of any other address.

export {};
const sw = self as unknown as ServiceWorkerGlobalScope;
// Filled in by the build: the page's files and a version that changes with them.
declare const KALTIS_FILES: string[];
declare const KALTIS_VERSION: string;

const cacheName = `kaltis-${KALTIS_VERSION}`;

sw.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(KALTIS_FILES.map((f) => new URL(f, sw.registration.scope).toString())))
      .then(() => sw.skipWaiting()),
  );
});

sw.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kaltis-') && k !== cacheName).map((k) => caches.delete(k))))
      .then(() => sw.clients.claim()),
  );
});

sw.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== sw.location.origin) return;
  event.respondWith(
    caches.open(cacheName).then(async (cache) => {
      const hit = await cache.match(request, { ignoreSearch: true });
      if (hit) return hit;
      const response = await fetch(request);
      if (response.ok) void cache.put(request, response.clone());
      return response;
    }),
  );
});
