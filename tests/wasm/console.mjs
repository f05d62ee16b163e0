// The module answers as the console does: the same lines played through the module's
// calls and typed into the native glimra-assist give the same text, word for word, in
// normal and hard mode (the greeting aside, which names the file only in the console).
// Then what only the module has: its calls before a game, a dictionary without words, a
// command handed to play. Exit status 0 when all hold.
//
//   node console.mjs --module build-wasm/glimra.js --assist build/glimra-assist --dictionary dictionary.txt
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 && i + 1 < args.length ? args[i + 1] : ''; };
const [modulePath, assist, dictionary] = [option('--module'), option('--assist'), option('--dictionary')];
if (!modulePath || !assist || !dictionary) {
  process.stderr.write('Usage: node console.mjs --module FILE.js --assist PROGRAM --dictionary FILE\n');
  process.exit(2);
}
const createGlimra = createRequire(import.meta.url)(resolve(modulePath));
const glimra = await createGlimra({ wasmBinary: readFileSync(resolve(modulePath).replace(/\.js$/, '.wasm')) });
const text = readFileSync(dictionary, 'latin1');

let failures = 0;
function expect(what, got, wanted) {
  if (got === wanted) return;
  ++failures;
  process.stderr.write(`${what}:\n--- module\n${got}\n--- expected\n${wanted}\n`);
}

// Each step: the module's call and the line the console is given for it. The plays cover
// the recommended word, another word, marks no secret gives, a word of four letters, a
// word hard mode refuses after the first line, and a win and its undo.
const steps = [
  [() => glimra.play('', '..y.g'), '..y.g'],
  [() => glimra.play('crane', 'g.g..'), 'crane g.g..'],
  [() => glimra.play('crane', 'y.y.y'), 'crane y.y.y'],
  [() => glimra.play('cran', 'g....'), 'cran g....'],
  [() => glimra.play('lumpy', '.....'), 'lumpy .....'],
  [() => glimra.undo(), 'undo'],
  [() => glimra.refused(), 'refused'],
  [() => glimra.line('list'), 'list'],
  [() => glimra.newGame(), 'new'],
  [() => glimra.play('', 'ggggg'), 'ggggg'],
  [() => glimra.undo(), 'undo'],
  [() => glimra.line('help'), 'help'],
];
// The console reads a copy of the dictionary alone in a folder: the module is given no
// opening book, so the console must find none beside its dictionary either.
const alone = mkdtempSync(join(tmpdir(), 'glimra-console-'));
const copy = join(alone, 'dictionary.txt');
copyFileSync(dictionary, copy);
for (const hard of [false, true]) {
  const module = [glimra.start(text, hard), ...steps.map(([call]) => call())].join('');
  const run = spawnSync(assist, ['--dictionary', copy, ...(hard ? ['--hard'] : [])], {
    input: steps.map(([, line]) => `${line}\n`).join('') + 'quit\n', encoding: 'latin1', maxBuffer: 1 << 26,
  });
  const typed = run.stdout.replace(` words from ${copy}.`, ' words.');
  expect(`the same lines ${hard ? 'in hard mode ' : ''}through the module and the console`, module, typed);
}
rmSync(alone, { recursive: true, force: true });

const fresh = await createGlimra({ wasmBinary: readFileSync(resolve(modulePath).replace(/\.js$/, '.wasm')) });
expect('a call before start', fresh.play('', 'g....'), 'Error: no game: call start with a dictionary first\n');
expect('a dictionary without five-letter words', fresh.start('abcd\nabcdef\n', false),
  'Error: the dictionary holds no five-letter word\n');
fresh.start(text, false);
expect('a command handed to play', fresh.play('undo', ''), 'Error: expected a word and its marks, e.g. crane .yg..\n');
expect('the recommendation', fresh.recommend(), 'tares');
expect('the candidates', fresh.candidates().split('\n').length - 1, text.split(/\s+/).filter((w) => w.length === 5).length);
fresh.play('', '..y.g');
expect('the state after a play', JSON.stringify(fresh.state().board), '[["tares","..y.g"]]');
expect('the marks', fresh.marks('tares', 'horns'), '..g.g');

console.log(failures === 0 ? 'the module answers as the console' : `${failures} FAILED`);
process.exit(failures === 0 ? 0 : 1);
