// A glimra strategy in JavaScript (node): narrows exactly, then guesses the candidate that
// leaves the most parts (the candidates split by the clues they would give), the first
// such in list order. Run it with `scripts/run.sh glimra-pipe node examples/javascript/greedy.js`.
'use strict';
const { serve } = require('./glimra_protocol');

// The grey letters, green and yellow patterns of `guess` against `secret`, exactly as the
// harness's clue functions give them (src/harness/clues.cpp), as one string.
function clues(guess, secret) {
  let grey = '';
  for (const c of guess) if (!secret.includes(c)) grey += c;
  const green = '*****'.split('');
  for (let i = 0; i < Math.min(guess.length, secret.length, 5); i++) if (guess[i] === secret[i]) green[i] = guess[i];
  const yellow = '*****'.split('');
  const left = secret.split('');
  for (let i = 0; i < guess.length; i++) {
    let found = false;
    let matched = false;
    for (let j = 0; j < left.length; j++) {
      if (guess[i] !== left[j]) continue;
      if (j === i) {
        left[j] = '*'; // a green letter is not yellow for a later place
        matched = true;
        break;
      }
      found = true;
    }
    if (found && !matched && i < 5) yellow[i] = guess[i];
  }
  return `${grey}|${green.join('')}|${yellow.join('')}`;
}

const NO_GUESS = '|*****|*****'; // the clues the harness sends with no guess behind them
const chosen = new Map(); // the guess for a candidate list met before: a batch walks one tree

function nextGuess(candidates, last, grey, green, yellow, tries, silent) {
  const got = `${grey}|${green}|${yellow}`;
  // With no clues (a new game, whose `last` is still the previous game's word) or no last
  // guess, nothing is dropped.
  if (last !== '' && got !== NO_GUESS) candidates = candidates.filter((w) => clues(last, w) === got);
  if (candidates.length === 0) return ['', candidates];
  const key = candidates.join(' ');
  let guess = chosen.get(key);
  if (guess === undefined) {
    guess = candidates[0];
    let best = 0;
    if (candidates.length > 2) {
      for (const word of candidates) {
        const n = new Set(candidates.map((secret) => clues(word, secret))).size;
        if (n > best) [guess, best] = [word, n];
      }
    }
    chosen.set(key, guess);
  }
  if (!silent) process.stderr.write(`${candidates.length} candidates, guessing ${guess}\n`);
  return [guess, candidates];
}

serve('greedy (JavaScript)', nextGuess).catch((error) => {
  process.stderr.write(`greedy.js: ${error.message}\n`);
  process.exit(1);
});
