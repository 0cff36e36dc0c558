// Keeps the whole game for offline play: every file of the bundle is fetched once into a cache
// named after the build, and served from it from then on. A new build (a new name) fetches its
// files and drops the old cache. Runner scripts and anything else go to the network.
const CACHE = 'sorvella-@BUILD@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('sorvella-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : '';
  const file = name === '' ? 'index.html' : name;
  if (!FILES.includes(file)) return;
  // The page's address may carry ?script=...: the page itself is the same file.
  event.respondWith(caches.open(CACHE).then((c) => c.match(file).then((hit) => hit || fetch(event.request))));
});
