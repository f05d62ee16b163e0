// The assistant's self-play through the WebAssembly module, as build/assist_selfplay plays
// it natively: every dictionary word in turn is the secret, and the session is fed the
// marks the secret gives its own recommendation, line by line. Prints the same figures,
// and the most memory the module held.
//
//   node selfplay.mjs --module build-wasm/glimra.js [--dictionary FILE] [--hard]
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { performance } from 'node:perf_hooks';

const giveUp = 50;  // a game that needs this many tries has gone wrong: counted as lost

function usage() {
  process.stderr.write('Usage: node selfplay.mjs --module FILE.js [--dictionary FILE] [--hard]\n');
  process.exit(2);
}

const options = { module: '', dictionary: 'dictionary.txt', hard: false };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--hard') options.hard = true;
  else if ((args[i] === '--module' || args[i] === '--dictionary') && i + 1 < args.length) options[args[i].slice(2)] = args[++i];
  else usage();
}
if (!options.module) usage();

const modulePath = resolve(options.module);
const createGlimra = createRequire(import.meta.url)(modulePath);
// Handing over the module's bytes spares the loader a fetch, which node does not serve
// from files.
const glimra = await createGlimra({ wasmBinary: readFileSync(modulePath.replace(/\.js$/, '.wasm')) });

const text = readFileSync(options.dictionary, 'latin1');
const begin = performance.now();
const started = glimra.start(text, options.hard);
const firstRecommendation = performance.now() - begin;
if (started.startsWith('Error: ')) {
  process.stderr.write(`selfplay: ${options.dictionary}: ${started}`);
  process.exit(2);
}
const words = glimra.candidates().split('\n').filter((w) => w !== '');

const histogram = new Map();
let total = 0, worst = 0, overSix = 0, lost = 0, slowest = 0;
for (const secret of words) {
  const solvedBefore = glimra.state().gamesSolved;
  let state = glimra.state();
  while (state.gamesSolved === solvedBefore && state.tries < giveUp) {
    const guess = state.recommendation;
    if (guess === '') break;
    const asked = performance.now();
    const answer = glimra.play('', glimra.marks(guess, secret));
    slowest = Math.max(slowest, performance.now() - asked);
    if (answer.startsWith('Error: ')) {
      process.stderr.write(`selfplay: ${secret}: ${answer}`);
      break;
    }
    state = glimra.state();
  }
  if (state.gamesSolved === solvedBefore) {
    ++lost;
    process.stderr.write(`selfplay: ${secret} was not found\n`);
    glimra.newGame();
    continue;
  }
  const tries = state.lastSolvedIn;
  histogram.set(tries, (histogram.get(tries) || 0) + 1);
  total += tries;
  worst = Math.max(worst, tries);
  if (tries > 6) ++overSix;
}
const seconds = (performance.now() - begin) / 1000;
const games = words.length - lost;

console.log(`${options.dictionary}, ${words.length} words${options.hard ? ', hard mode' : ''}`);
console.log(`total tries: ${total}`);
console.log(`average: ${(games === 0 ? 0 : total / games).toFixed(5)}`);
console.log(`games over six: ${overSix}`);
console.log(`worst: ${worst}`);
console.log(`not found: ${lost}`);
console.log(`tries:${[...histogram].sort((a, b) => a[0] - b[0]).map(([t, n]) => ` ${t}:${n}`).join('')}`);
console.log(`time: ${seconds.toFixed(2)} s`);
console.log(`slowest answer: ${slowest.toFixed(1)} ms`);
console.log(`first recommendation: ${firstRecommendation.toFixed(0)} ms`);
// The module's memory only grows: its size now is the most it held.
console.log(`module memory: ${(glimra.HEAPU8.length / 1048576).toFixed(1)} MB`);
process.exit(lost === 0 ? 0 : 1);
