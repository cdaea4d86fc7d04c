// Network-first cache of GET responses, so the application opens again while offline.
// Responses to requests that carry an Authorization header are never stored: they hold clinic
// and patient data that must not persist in the browser's cache storage.
const CACHE = 'kavinora-v2';

self.addEventListener('install', () => {
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const storable = !request.headers.has('Authorization');
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (storable) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy)).catch(() => undefined);
        }
        return response;
      })
      .catch(() =>
        caches.match(request).then((cached) => cached || Promise.reject(new TypeError('offline'))),
      ),
  );
});
