// The engine's thread: the module runs here so that the page never freezes while it
// thinks. Messages in: { id, call, args }; out: { id, result } or { id, error }. Calls are
// answered one at a time, in order. Between them, while the player marks the tiles, the
// session thinks ahead for the word it recommended, one set at a time, so that the answer
// to the marks comes at once. Each think() is a slice of a bounded count of codes, a task
// of its own: a call that arrives waits for one slice at most (a few milliseconds).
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

// The page's own call after an answer (its state) comes within a few milliseconds:
// thinking starts once the worker has been idle a while, so that it does not wait even for
// a slice. A slice being short, the while is short too (it was 50 ms when a call waited
// for a whole choice): the player's next row finds more of its sets chosen.
const IDLE_MS = 10;

// The slices follow one another through a message channel: timeouts set from a timeout are
// held to 4 ms apart after a few, which would leave the worker idle more than it thinks.
const slices = new MessageChannel();
let engine = null;  // the module, once ready

// One slice, if no call came since the one it follows (`after`, the count of calls then).
const thinkSlice = (after) => {
  if (calls !== after) return;
  let more = '';
  try {
    more = engine.think();
  } catch {
    return;  // thinking ahead saves time only
  }
  if (more === 'more') slices.port2.postMessage(after);
};
slices.port1.onmessage = (event) => thinkSlice(event.data);

const thinkLater = (after) => setTimeout(() => thinkSlice(after), IDLE_MS);

self.addEventListener('message', async (event) => {
  const { id, call, args } = event.data;
  if (id === 'module') {
    handOver(event.data.module);
    return;
  }
  calls += 1;
  try {
    const glimra = await ready;
    engine = glimra;
    if (typeof glimra[call] !== 'function') throw new Error(`no call ${call}`);
    const started = performance.now();
    const result = glimra[call](...(args || []));
    self.postMessage({ id, result, took: performance.now() - started });
    thinkLater(calls);
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
});
