// The module answers as the console does: the same lines played through the module's
// calls and typed into the native glimra-assist give the same text, word for word, in
// normal and hard mode (the greeting aside, which names the file only in the console), and
// the data of each answer (glimra.answer()) says what the console's text of it says: the
// recommendation and its figures, the candidates, the board, the notes and the errors.
// Then what only the module has: its calls before a game, a dictionary without words, a
// command handed to play. Exit status 0 when all hold.
//
//   node console.mjs --module build-wasm/glimra.js --assist build/glimra-assist --dictionary dictionary.txt
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';

const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 && i + 1 < args.length ? args[i + 1] : ''; };
const [modulePath, assistOption, dictionary] = [option('--module'), option('--assist'), option('--dictionary')];
const assist = assistOption && resolve(assistOption);
if (!modulePath || !assistOption || !dictionary) {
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

// What `data`, an answer's object, disagrees with in `text`, the console's answer: '' when
// every figure, word and line it holds is the text's.
function disagreement(data, text) {
  const lines = text.split('\n');
  const row = ([word, marks]) => `  ${word} ${marks}`;
  const holds = (part) => text.includes(part);
  if (data.kind === 'error') return text === data.error.text && holds(data.error.reason) ? '' : 'the error';
  for (const notice of data.notices) if (!holds(notice.text)) return `the ${notice.kind} note`;
  if (data.greeting && !text.startsWith(`glimra-assist: ${data.greeting.words} words`)) return 'the greeting';
  if (data.won && !(holds(data.won.board.map(row).join('\n') + '\n') && holds(`Solved in ${data.won.solvedIn} tr`))) {
    return 'the game won';
  }
  if (data.undone && !holds(`Undone: ${data.undone.join(' ')}\n`)) return 'the row undone';
  if (data.text && !text.startsWith(data.text)) return 'the text';
  if ('candidates' in data) {
    const n = data.candidates;
    const more = n > data.shown.length ? ` and ${n - data.shown.length} more (list shows them all)` : '';
    const line = `${n} ${n === 1 ? 'candidate' : 'candidates'}:${data.shown.map((w) => ` ${w}`).join('')}${more}`;
    if (!lines.includes(line)) return 'the candidates';
    const rows = data.board.map(row);
    const at = lines.indexOf(line);
    const before = lines.slice(0, at).filter((l) => /^ {2}\S+ \S{5}$/.test(l));
    if (JSON.stringify(before.slice(before.length - rows.length)) !== JSON.stringify(rows)) return 'the board';
    if (rows.length === 0 && data.kind !== 'won' && before.length > 0) return 'the board';
  }
  const recommended = lines.filter((l) => l.startsWith('Recommended:'));
  if ('recommendation' in data) {
    const r = data.recommendation;
    if (!r) return recommended.length === 0 ? '' : 'a recommendation the data has not';
    const figures = r.onlyCandidate ? ', the only candidate left)'
      : `: leaves about ${r.expectedLeft.toFixed(1)} candidates on average, at most ${r.worstLeft})`;
    if (recommended.length !== 1 || recommended[0] !== `Recommended: ${r.word} (try ${r.try}${figures}`) {
      return 'the recommendation';
    }
  } else if (recommended.length > 0) {
    return 'a recommendation the data has not';
  }
  return '';
}

// Each call's text and data: the data is checked against the text at once.
function answered(what, text) {
  const data = glimra.answer();
  const wrong = disagreement(data, text);
  if (wrong) expect(`${what}: the data's ${wrong}`, JSON.stringify(data), text);
  return text;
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
// Twice: the console reads a copy of the dictionary alone in a folder and the module is
// given nothing else; then the console finds the rarer tiers and the opening books beside
// the dictionary and the module is given the same texts.
const beside = (name) => join(dirname(resolve(dictionary)), name);
// The dictionary with its tiers is one weighted session in normal mode, whose book is the
// tiers' own; hard mode plays the tiers one after the other, on the dictionary's book.
const extras = ['dictionary-large.txt', 'dictionary-huge.txt', 'dictionary-insane.txt', 'book-assist-tiers.txt',
  'book-assist-hard.txt'];
for (const whole of [false, true]) {
  const alone = mkdtempSync(join(tmpdir(), 'glimra-console-'));
  const copy = join(alone, 'dictionary.txt');
  copyFileSync(dictionary, copy);
  if (whole) for (const file of extras) copyFileSync(beside(file), join(alone, file));
  const read = (file) => readFileSync(join(alone, file), 'latin1');
  for (const hard of [false, true]) {
    const options = whole
      ? { book: read(hard ? 'book-assist-hard.txt' : 'book-assist-tiers.txt'), tiers: extras.slice(0, 3).map(read) }
      : {};
    const module = [answered('start', glimra.start(text, hard, options)),
      ...steps.map(([call, line]) => answered(line, call()))].join('');
    const run = spawnSync(assist, whole ? (hard ? ['--hard'] : []) : ['--dictionary', copy, ...(hard ? ['--hard'] : [])], {
      cwd: alone, input: steps.map(([, line]) => `${line}\n`).join('') + 'quit\n', encoding: 'latin1',
      maxBuffer: 1 << 26,
    });
    const typed = run.stdout.replace(` words from ${whole ? 'dictionary.txt' : copy}.`, ' words.');
    expect(`the same lines ${hard ? 'in hard mode ' : ''}through the module and the console` +
      (whole ? ', with the tiers and the books' : ''), module, typed);
    if (whole) expect(`the book ${hard ? 'of hard mode ' : ''}taken`, glimra.state().bookUsed, true);
  }
  rmSync(alone, { recursive: true, force: true });
}

// A session started again with the words its player refused answers as the console
// after those refusals; its review is the console's.
{
  const refusing = ['..y.g', 'refused', 'refused', 'review'];
  const run = spawnSync(assist, ['--dictionary', dictionary], {
    input: refusing.join('\n') + '\nquit\n', encoding: 'latin1', maxBuffer: 1 << 26,
  });
  glimra.start(text, false);
  glimra.play('', '..y.g');
  glimra.refused();
  glimra.refused();
  const refused = glimra.state().refused;
  expect('two words refused', refused.length, 2);
  glimra.start(text, false, { refused });
  const played = glimra.play('tares', '..y.g');
  const typed = run.stdout.split('Refused: ').pop();
  const recommended = (answer) => answer.split('\n').filter((l) => l.startsWith('Recommended:')).pop();
  expect('the recommendation after a restart with the refused words', recommended(played),
    recommended(typed.slice(0, typed.indexOf('Review of'))));
  expect('the review as JSON holds the console\'s', glimra.review().text, typed.slice(typed.indexOf('Review of')));
}

const fresh = await createGlimra({ wasmBinary: readFileSync(resolve(modulePath).replace(/\.js$/, '.wasm')) });
expect('the answer before any', fresh.answer(), null);
expect('a call before start', fresh.play('', 'g....'), 'Error: no game: call start with a dictionary first\n');
expect('its kind', fresh.answer().error.kind, 'noGame');
expect('a dictionary without five-letter words', fresh.start('abcd\nabcdef\n', false),
  'Error: the dictionary holds no five-letter word\n');
expect('its kind', fresh.answer().error.kind, 'dictionary');
fresh.start(text, false);
expect('a command handed to play', fresh.play('undo', ''), 'Error: expected a word and its marks, e.g. crane .yg..\n');
expect('its kind', fresh.answer().error.kind, 'line');
// A refusal taken back: the word is recommended again, and no longer refused.
{
  const before = fresh.answerOf('play', '', '..y.g');
  const refused = fresh.answerOf('refused');
  const taken = fresh.answerOf('takeBack', refused.refused);
  expect('the recommendation after a refusal taken back', JSON.stringify(taken.recommendation),
    JSON.stringify(before.recommendation));
  expect('the words refused after it', fresh.state().refused.length, 0);
  expect('a word not refused taken back', fresh.answerOf('takeBack', refused.refused).error.kind, 'notRefused');
  fresh.undo();
}
expect('the recommendation', fresh.recommend(), 'tares');
expect('the candidates', fresh.candidates().split('\n').length - 1, text.split(/\s+/).filter((w) => w.length === 5).length);
fresh.play('', '..y.g');
expect('the state after a play', JSON.stringify(fresh.state().board), '[["tares","..y.g"]]');
expect('the marks', fresh.marks('tares', 'horns'), '..g.g');

console.log(failures === 0 ? 'the module answers as the console' : `${failures} FAILED`);
process.exit(failures === 0 ? 0 : 1);
