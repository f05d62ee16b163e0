// One game at a time under the harness's rules, for trying a strategy without the harness.
'use strict';
const fs = require('fs');
const path = require('path');
const { NO_CLUES, clues } = require('./clues');

const MAX_TRIES = 50; // the harness's limit; a game not won by then is lost
// The tree's dictionary, beside the package's folder.
const DICTIONARY = path.resolve(__dirname, '..', '..', '..', 'dictionary.txt');

// The words of a dictionary file as the harness reads it: every whitespace-separated token
// of exactly five bytes, in file order (as latin1 text).
function loadDictionary(file = DICTIONARY) {
  return fs.readFileSync(file, 'latin1').split(/[ \t\n\v\f\r]+/).filter((w) => w.length === 5);
}

// A small seeded generator (mulberry32), so that a seed draws the same secret every time.
function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// game.reset(); then game.step(guess) until its `done`. A step gives the clues of the guess
// (what the harness sends with the next call), the tries made so far (this guess included:
// 1 after the first), done and found; a strategy called by hand after a step gets
// tries + 1, the number of the guess it is asked for, as the harness sends. The
// dictionary is loaded once and shared by every game.
class Game {
  constructor(dictionary = loadDictionary(), maxTries = MAX_TRIES) {
    this.dictionary = Object.freeze([...dictionary]);
    this.words = new Set(this.dictionary);
    this.maxTries = maxTries;
    this.random = Math.random;
    this.secret = null;
    this.tries = 0;
    this.done = true;
    this.clues = NO_CLUES;
  }

  // Starts a game of `secret`, or of a word drawn from the dictionary (by `seed` when
  // given). Returns the secret.
  reset({ secret = null, seed = null } = {}) {
    if (seed !== null) this.random = seeded(seed);
    if (secret === null) {
      if (this.dictionary.length === 0) throw new Error('the dictionary is empty');
      secret = this.dictionary[Math.floor(this.random() * this.dictionary.length)];
    } else if (!this.words.has(secret)) {
      throw new Error(`${JSON.stringify(secret)} is not a word of the dictionary`);
    }
    this.secret = secret;
    this.tries = 0;
    this.done = false;
    this.clues = NO_CLUES;
    return secret;
  }

  // Plays one guess, which must be a word of the dictionary.
  step(guess) {
    if (this.done) throw new Error('the game is over: reset() starts another');
    if (!this.words.has(guess)) throw new Error(`${JSON.stringify(guess)} is not a word of the dictionary`);
    this.tries += 1;
    const found = guess === this.secret;
    this.done = found || this.tries >= this.maxTries;
    this.clues = clues(guess, this.secret);
    const [grey, green, yellow] = this.clues;
    return { grey, green, yellow, tries: this.tries, done: this.done, found };
  }
}

module.exports = { MAX_TRIES, DICTIONARY, loadDictionary, Game };
