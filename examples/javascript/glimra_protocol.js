// The strategy's side of glimra's line protocol (docs/protocol.md), node's standard
// library only. Copy this file beside your strategy and call
// serve(name, nextGuess), where nextGuess(candidates, last, grey, green, yellow, tries,
// silent) returns [guess, narrowed]; return the very array it was given when nothing is
// dropped. Write what you want to show to process.stderr: standard output carries the
// protocol.
'use strict';
const readline = require('readline');

const VERSION = 1;

function field(line, key) {
  if (line === key) return '';
  if (line !== undefined && line.startsWith(key + ' ')) return line.slice(key.length + 1);
  throw new Error(`expected "${key}", got ${JSON.stringify(line)}`);
}

function sameList(a, b) {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

async function serve(name, nextGuess) {
  // latin1 both ways: every byte of a word or a clue passes unchanged.
  process.stdin.setEncoding('latin1');
  const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity })[Symbol.asyncIterator]();
  const next = async () => (await lines.next()).value;
  const read = async (key) => field(await next(), key);
  const write = (text) => process.stdout.write(Buffer.from(text, 'latin1'));

  if ((await read('glimra')) !== String(VERSION)) throw new Error(`protocol version not ${VERSION}`);
  await read('end');
  write(`glimra ${VERSION}\nname ${name}\nend\n`);
  let dictionary = [];
  let returned = [];
  for (let first = await next(); first !== undefined; first = await next()) {
    if (first !== 'guess') throw new Error(`a request begins ${JSON.stringify(first)}`);
    const listed = await read('candidates');
    let given;
    if (listed === 'dictionary') given = dictionary;
    else if (listed === 'returned') given = returned;
    else {
      const isDictionary = listed.startsWith('dictionary ');
      given = [];
      for (let n = Number(isDictionary ? listed.slice(11) : listed); n > 0; n--) given.push(await next());
      if (isDictionary) dictionary = given;
    }
    const last = await read('last');
    const grey = await read('grey');
    const green = await read('green');
    const yellow = await read('yellow');
    const tries = Number(await read('try'));
    const silent = (await read('silent')) === '1';
    await read('end');
    const [guess, kept] = nextGuess(given, last, grey, green, yellow, tries, silent);
    if (sameList(kept, given)) write(`guess ${guess}\ncandidates same\nend\n`);
    else write(`guess ${guess}\ncandidates ${kept.length}\n${kept.map((w) => w + '\n').join('')}end\n`);
    returned = kept;
  }
}

module.exports = { serve };
