// The engine's thread: the module runs here so that the page never freezes while it
// thinks. Messages in: { id, call, args }; out: { id, result } or { id, error }. Calls are
// answered one at a time, in order. Between them, while the player marks the tiles, the
// session thinks ahead for the word it recommended, one set at a time, so that the answer
// to the marks comes at once; a call that arrives waits at most for the set being chosen.
/* global createGlimra */
importScripts('glimra.js');

// The module itself: the page's boot (index.html), which names its worker `handed`, compiles
// it while the page loads and hands it over in a message; any other worker, or one handed
// none (the page could not compile it), fetches it and compiles it as its bytes arrive, or
// once all are in where a host does not serve it as application/wasm.
let handOver = () => {};
const handed = self.name === 'handed' ? new Promise((resolve) => { handOver = resolve; }) : Promise.resolve(null);

const compiledHere = (imports) => fetch('glimra.wasm').then((response) => {
  if (!response.ok) throw new Error(`glimra.wasm: ${response.status} ${response.statusText}`);
  return WebAssembly.instantiateStreaming(response, imports)
    .catch(() => fetch('glimra.wasm').then((again) => again.arrayBuffer())
      .then((buffer) => WebAssembly.instantiate(buffer, imports)));
});

const ready = new Promise((resolve, reject) => {
  createGlimra({
    instantiateWasm(imports, receive) {
      handed.then((module) => (module
        ? WebAssembly.instantiate(module, imports).then((instance) => ({ instance, module }))
        : compiledHere(imports)))
        .then(({ instance, module }) => receive(instance, module), reject);
      return {};
    },
  }).then(resolve, reject);
});
let calls = 0;  // calls taken so far: a thought is dropped when one came in since

// The page's own calls after an answer (its state, the candidates' chances) come within a
// few milliseconds: thinking starts once the worker has been idle a while, so that none of
// them waits for a set being chosen.
const IDLE_MS = 50;

const thinkLater = (glimra, after, wait = IDLE_MS) => {
  setTimeout(() => {
    if (calls !== after) return;
    let more = '';
    try {
      more = glimra.think();
    } catch {
      return;  // thinking ahead saves time only
    }
    if (more === 'more') thinkLater(glimra, after, 0);
  }, wait);
};

self.addEventListener('message', async (event) => {
  const { id, call, args } = event.data;
  if (id === 'module') {
    handOver(event.data.module);
    return;
  }
  calls += 1;
  try {
    const glimra = await ready;
    if (typeof glimra[call] !== 'function') throw new Error(`no call ${call}`);
    const started = performance.now();
    const result = glimra[call](...(args || []));
    self.postMessage({ id, result, took: performance.now() - started });
    thinkLater(glimra, calls);
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
});
