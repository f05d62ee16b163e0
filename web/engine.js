// The page's side of the engine's worker: each call is a promise of the session's answer.
// `busy` tells the page whether an answer is awaited, so that it can show so; a quiet call
// (one the player did not ask for, answered at once) does not count.
// `worker`: one started already (the page's boot, index.html), with `failed` what its error
// said if it had one before this listened; none: a worker of its own.
export class Engine {
  constructor(onBusy, worker = null, failed = '') {
    this.worker = worker || new Worker('worker.js');
    this.pending = new Map();
    this.next = 1;
    this.awaited = 0;  // the calls that are not quiet among those pending
    this.onBusy = onBusy;
    this.failed = failed;
    this.worker.addEventListener('message', (event) => this.answer(event.data));
    this.worker.addEventListener('error', (event) => this.failAll(event.message || 'the engine could not start'));
  }

  get busy() { return this.awaited > 0; }

  call(call, ...args) { return this.send(false, call, args); }

  quietly(call, ...args) { return this.send(true, call, args); }

  // An answer asked for already (the boot's `start`), awaited as a call is.
  awaiting(answer) {
    this.awaited += 1;
    this.onBusy(true);
    const settled = () => {
      this.awaited = Math.max(0, this.awaited - 1);
      if (!this.busy) this.onBusy(false);
    };
    return answer.finally(settled);
  }

  send(quiet, call, args) {
    if (this.failed) return Promise.reject(new Error(this.failed));
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, quiet });
      if (!quiet) {
        this.awaited += 1;
        this.onBusy(true);
      }
      this.worker.postMessage({ id, call, args });
    });
  }

  answer({ id, result, error }) {
    const waiting = this.pending.get(id);
    if (!waiting) return;
    this.pending.delete(id);
    if (!waiting.quiet) {
      this.awaited -= 1;
      if (!this.busy) this.onBusy(false);
    }
    if (error !== undefined) waiting.reject(new Error(error));
    else waiting.resolve(result);
  }

  failAll(message) {
    for (const { reject } of this.pending.values()) reject(new Error(message));
    this.pending.clear();
    this.awaited = 0;
    this.onBusy(false);
  }
}
