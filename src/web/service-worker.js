// The page's service worker (tools/web.sh writes it into the site as sw.js,
// with this build's name and files filled in). It keeps every file of one
// build in a cache named after that build's content and answers the page
// from it, so a page never runs files of two builds, and the game loads and
// plays without the network once it has been visited.
'use strict';

const BUILD = '/* @BUILD@ */';
// Each file of the build with the SHA-256 of its content.
const FILES = {/* @FILES@ */};
const PREFIX = 'ostravel ' + self.registration.scope + ' ';
const CACHE = PREFIX + BUILD;

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Fetches every file past the browser's HTTP cache and keeps it only when
// it is this build's: a server half-way through publishing another build
// fails the install, and the browser tries again later.
async function precache() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.entries(FILES).map(async ([name, sha256]) => {
    const response = await fetch(name, { cache: 'reload' });
    if (!response.ok) {
      throw new Error(`${name}: ${response.status}`);
    }
    if ((await hex(await response.clone().arrayBuffer())) !== sha256) {
      throw new Error(`${name} is not of build ${BUILD}`);
    }
    await cache.put(name, response.clone());
    if (name === 'index.html') {
      await cache.put(self.registration.scope, response);
    }
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

// When this worker became active, as long as it runs (a worker the browser
// starts again later has not seen it, and takes no page by asking).
let activeSince = -Infinity;

self.addEventListener('message', (event) => {
  if (event.data === 'take over') {
    // The player asked for the newer build: it takes over, and the page
    // reloads.
    self.skipWaiting();
  } else if (event.data && typeof event.data.loadingSince === 'number' &&
             event.data.loadingSince <= activeSince) {
    // A page that was still on its way from the network when this worker
    // became active, which the worker could not take then: it is of the
    // build this worker just copied. A page loaded past an older worker (a
    // reload that bypassed it) is never taken this way.
    event.waitUntil(self.clients.claim());
  }
});

self.addEventListener('activate', (event) => {
  activeSince = Date.now();
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
