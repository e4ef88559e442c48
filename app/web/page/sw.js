// Keeps every file of the page, so a second visit plays with the network off. A new build changes
// the cache's name (the build stamps it with the files' hash), which drops the old files. The build
// also fails when FILES and the page's files differ.
const CACHE = 'letterloft-BUILD';
const FILES = ['./', 'index.html', 'main.js', 'collector.js', 'letterloft_web.js', 'letterloft_web.wasm', 'manifest.json', 'icon.svg', 'text.woff2',
               'content.bin', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon.ico'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Cache first: the files only change with a new build, which comes with a new cache.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request)));
});
