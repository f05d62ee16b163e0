// The opening books of the player's own lists: kept in the browser's storage under each
// book's key (the module's bookKey: the same words, mode and rules give the same key), and
// made when missing by a module of their own in a second worker, so that the game's worker
// answers as fast as it did while the making takes its minute.
import { Engine } from './engine.js';

const PREFIX = 'glimra-book:';
// A book's text is under 20 KB; anything far larger under our prefix is not one of ours.
const LARGEST = 1 << 20;

// The book kept under `key`, '' for none.
export function storedBook(key) {
  try {
    const text = localStorage.getItem(PREFIX + key);
    return text && text.length <= LARGEST ? text : '';
  } catch {
    return '';
  }
}

export function dropBook(key) {
  try {
    localStorage.removeItem(PREFIX + key);
  } catch {
    // Nothing is kept where nothing can be written.
  }
}

// Keeps `text` under `key`; when the storage is full, the books of other lists go first.
// True when it is kept.
export function keepBook(key, text) {
  try {
    localStorage.setItem(PREFIX + key, text);
    return true;
  } catch {
    // Full, most likely: make room below.
  }
  try {
    const others = [];
    for (let k = 0; k < localStorage.length; ++k) {
      const name = localStorage.key(k);
      if (name && name.startsWith(PREFIX) && name !== PREFIX + key) others.push(name);
    }
    for (const name of others) localStorage.removeItem(name);
    localStorage.setItem(PREFIX + key, text);
    return true;
  } catch {
    return false;
  }
}

// One making at a time: a making for another key stops the one going on. The worker and its
// module are let go of once the book is made, with all the memory the making grew to.
export class BookMaker {
  constructor() {
    this.engine = null;
    this.key = null;
    this.job = null;
  }

  // The book's text for `key`, made from the list's text in the mode under the language
  // file's rules; rejects when the making fails or is stopped.
  make(key, list, hard, language) {
    if (this.key === key && this.job) return this.job;
    this.stop();
    const engine = new Engine(() => {});
    this.engine = engine;
    this.key = key;
    this.job = engine.call('makeBook', list, hard, language).then((text) => {
      if (text.startsWith('Error:')) throw new Error(text.trim());
      return text;
    }).finally(() => {
      if (this.engine === engine) this.release();
    });
    return this.job;
  }

  // Stops the making going on, if any: its promise rejects.
  stop() {
    if (!this.engine) return;
    const engine = this.engine;
    this.release();
    engine.failAll('stopped');
  }

  release() {
    this.engine.worker.terminate();
    this.engine = null;
    this.key = null;
    this.job = null;
  }
}
