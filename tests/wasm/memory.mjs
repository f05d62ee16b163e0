// The module out of memory: a dictionary too large for its ceiling (build-wasm's
// glimra-ceiling.js, 64 MB) is one `Error:` line, not an abort and not a wrong answer, and
// the module then plays on a dictionary that fits. Exit status 0 when both hold.
//
//   node memory.mjs --module build-wasm/glimra-ceiling.js --dictionary dictionary.txt
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 && i + 1 < args.length ? args[i + 1] : ''; };
const modulePath = resolve(option('--module'));
const dictionary = option('--dictionary');
if (!option('--module') || !dictionary) {
  process.stderr.write('Usage: node memory.mjs --module FILE.js --dictionary FILE\n');
  process.exit(2);
}

const createGlimra = createRequire(import.meta.url)(modulePath);
const glimra = await createGlimra({ wasmBinary: readFileSync(modulePath.replace(/\.js$/, '.wasm')) });

// Three million distinct words: i times a number prime to 26^5, written in base 26.
const words = [];
for (let i = 0; i < 3000000; ++i) {
  let n = (i * 7919) % 11881376;
  let word = '';
  for (let k = 0; k < 5; ++k, n = Math.floor(n / 26)) word += String.fromCharCode(97 + (n % 26));
  words.push(word);
}
let failures = 0;
const tooLarge = glimra.start(words.join('\n'), false);
if (tooLarge !== 'Error: out of memory\n') {
  process.stderr.write(`expected "Error: out of memory", got: ${tooLarge.slice(0, 200)}\n`);
  ++failures;
}
const fits = glimra.start(readFileSync(dictionary, 'latin1'), false);
if (!/\nRecommended: tares \(try 1/.test(fits) || glimra.state().recommendation !== 'tares') {
  process.stderr.write(`the module did not go on after running out of memory: ${fits}\n`);
  ++failures;
}
console.log(failures === 0 ? 'out of memory: one Error line, then the next game plays' : 'FAILED');
process.exit(failures === 0 ? 0 : 1);
