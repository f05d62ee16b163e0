// Whether the page works offline, and the fetching that makes it so. The service worker
// (sw.js) keeps every answer it sees, but only once it controls the page: on a first visit
// the page, the module and the books were fetched before. So, once it controls the page,
// what an offline visit needs is fetched again through it where its cache lacks it (from
// the browser's HTTP cache when this visit took it already): the
// page's own files, the engine's module, the files the session was started on and the
// opening books of both modes (a switch of mode offline needs the other one's). The page
// says it works offline only once all of them are in the cache.
const $ = (id) => document.getElementById(id);
const CACHE = 'glimra-site';  // sw.js's
const MODULE = ['worker.js', 'glimra.js', 'glimra.wasm'];

let round = 0;  // the latest call: an earlier one that ends later says nothing

// The page's own files: the document and what it links to.
function pageFiles() {
  const links = [...document.querySelectorAll('script[src], link[rel=stylesheet], link[rel=modulepreload], link[rel=manifest]')]
    .map((element) => element.getAttribute('src') || element.getAttribute('href'));
  return [location.pathname, ...links];
}

async function missing(cache, files) {
  const kept = await Promise.all(files.map((file) => cache.match(file)));
  return files.filter((file, k) => !kept[k]);
}

function controlled() {
  if (navigator.serviceWorker.controller) return Promise.resolve();
  return new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
}

// `books`: the opening books of both modes; `used`: the files the session was started on.
export async function keepOffline(books, used) {
  if (!('serviceWorker' in navigator) || !('caches' in window) || !location.protocol.startsWith('http')) return;
  const mine = ++round;
  const line = $('offline-info');
  const files = [...new Set([...pageFiles(), ...MODULE, ...used, ...books])];
  try {
    await controlled();
    const cache = await caches.open(CACHE);
    // Through the service worker, which keeps each answer; a file that fails is left out.
    // What this visit has fetched already is the browser's own cache's copy, the very bytes
    // the page runs on, taken again without asking the server; the rest from the server.
    const taken = new Set([...pageFiles(), ...MODULE, ...used]);
    await Promise.all((await missing(cache, files)).map((file) =>
      fetch(file, taken.has(file) ? { cache: 'force-cache' } : {}).catch(() => null)));
    const left = await missing(cache, files);
    if (mine !== round) return;
    line.hidden = left.length > 0;
    line.dataset.missing = left.join(' ');
  } catch {
    if (mine === round) line.hidden = true;
  }
}
