// A glimra strategy in JavaScript (node): narrows exactly, then guesses the candidate that
// leaves the most parts (the candidates split by the clues they would give), the first
// such in list order. Run it with `scripts/run.sh glimra-pipe node examples/javascript/greedy.js`.
'use strict';
// The package glimra lives in js/glimra of the source tree, required by its path.
const { NO_CLUES, clues, serve } = require('../../js/glimra');

const NO_GUESS = NO_CLUES.join('|'); // the clues the harness sends with no guess behind them
const key3 = (guess, secret) => clues(guess, secret).join('|');
const chosen = new Map(); // the guess for a candidate list met before: a batch walks one tree

function nextGuess(candidates, last, grey, green, yellow, tries, silent) {
  const got = `${grey}|${green}|${yellow}`;
  // With no clues (a new game, whose `last` is still the previous game's word) or no last
  // guess, nothing is dropped.
  if (last !== '' && got !== NO_GUESS) candidates = candidates.filter((w) => key3(last, w) === got);
  if (candidates.length === 0) return ['', candidates];
  const key = candidates.join(' ');
  let guess = chosen.get(key);
  if (guess === undefined) {
    guess = candidates[0];
    let best = 0;
    if (candidates.length > 2) {
      for (const word of candidates) {
        const n = new Set(candidates.map((secret) => key3(word, secret))).size;
        if (n > best) [guess, best] = [word, n];
      }
    }
    chosen.set(key, guess);
  }
  if (!silent) process.stderr.write(`${candidates.length} candidates, guessing ${guess}\n`);
  return [guess, candidates];
}

serve(nextGuess, 'greedy (JavaScript)').catch((error) => {
  process.stderr.write(`greedy.js: ${error.message}\n`);
  process.exit(1);
});
