// The clues of a guess against a secret: the harness's three strings, and the real game's
// counted colours. Words are strings of five characters (bytes read as latin1).
'use strict';

const EMPTY = '*****';
// The clues sent with no guess behind them: the first call of every game.
const NO_CLUES = Object.freeze(['', EMPTY, EMPTY]);

// [grey, green, yellow] as the harness gives them (docs/protocol.md, "The clues"): grey
// holds each letter of the guess that the secret lacks, once per occurrence; green the
// guess's letter where guess and secret agree; yellow the guess's letter where it is not
// green and the secret holds it at another place that is not a green place before it.
function clues(guess, secret) {
  let grey = '';
  for (const c of guess) if (!secret.includes(c)) grey += c;
  let green = '';
  let yellow = '';
  const left = secret.split(''); // a green place is blotted out for later places
  for (let i = 0; i < 5; i++) {
    const c = guess[i];
    if (c !== undefined && i < secret.length && c === secret[i]) {
      green += c;
      yellow += '*';
      left[i] = null;
    } else {
      green += '*';
      yellow += c !== undefined && left.includes(c) ? c : '*';
    }
  }
  return [grey, green, yellow];
}

// The real game's colours as five marks, g (green), y (yellow) and . (grey): greens first,
// then, left to right, a letter is yellow while the secret still holds an unused copy.
function marks(guess, secret) {
  const out = ['.', '.', '.', '.', '.'];
  const unused = new Map();
  for (let i = 0; i < 5; i++) {
    if (guess[i] === secret[i]) out[i] = 'g';
    else if (secret[i] !== undefined) unused.set(secret[i], (unused.get(secret[i]) || 0) + 1);
  }
  for (let i = 0; i < 5; i++) {
    const n = unused.get(guess[i]) || 0;
    if (out[i] !== 'g' && n > 0) {
      out[i] = 'y';
      unused.set(guess[i], n - 1);
    }
  }
  return out.join('');
}

module.exports = { EMPTY, NO_CLUES, clues, marks };
