// Keeps every file of the page, so a second visit plays with the network off. A new build changes
// the cache's name (the build stamps it with the files' hash), which drops the old files. The build
// also fails when FILES and the page's files differ.
const CACHE = 'letterloft-BUILD';
const FILES = ['./', 'index.html', 'main.js', 'collector.js', 'sound-worker.js', 'letterloft_web.js', 'letterloft_web.wasm', 'manifest.json', 'icon.svg', 'text.woff2',
               'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon.ico'];
// The baked content of each language (content.bin, content-fr.bin, ...): kept as the page fetches
// it, so only the chosen language's is downloaded, and it plays offline from then on.
const PACK = /\/content(-[a-z]{2})?\.bin$/;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// A pack the page fetched before this worker took it over.
self.addEventListener('message', (event) => {
  const file = event.data && event.data.keep;
  if (typeof file !== 'string' || !PACK.test('/' + file)) return;
  event.waitUntil(caches.open(CACHE).then((cache) => cache.match(file).then((hit) => hit || cache.add(file))));
});

// Cache first: the files only change with a new build, which comes with a new cache.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true}).then((hit) => {
    if (hit || !PACK.test(new URL(event.request.url).pathname)) return hit || fetch(event.request);
    return fetch(event.request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(event.request, copy)));
      }
      return response;
    });
  }));
});
