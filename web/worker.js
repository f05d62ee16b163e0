// The engine's thread: the module runs here so that the page never freezes while it
// thinks. Messages in: { id, call, args }; out: { id, result } or { id, error }. Calls are
// answered one at a time, in order.
/* global createGlimra */
importScripts('glimra.js');

const ready = createGlimra();

self.addEventListener('message', async (event) => {
  const { id, call, args } = event.data;
  try {
    const glimra = await ready;
    if (typeof glimra[call] !== 'function') throw new Error(`no call ${call}`);
    const started = performance.now();
    const result = glimra[call](...(args || []));
    self.postMessage({ id, result, took: performance.now() - started });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
});
