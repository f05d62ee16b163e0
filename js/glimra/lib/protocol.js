// The strategy's side of the line protocol (docs/protocol.md): serve(strategy) answers the
// harness's requests until its input ends.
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

// The [guess, narrowed] a strategy returned, or an error that says what was expected: a
// bare word or an object would otherwise be unpacked into nonsense letters or fail later.
function pair(answer, name) {
  if (Array.isArray(answer) && answer.length === 2 && typeof answer[0] === 'string' && Array.isArray(answer[1])) {
    return answer;
  }
  let shown = answer === undefined ? 'undefined' : JSON.stringify(answer) ?? String(answer);
  if (shown.length > 60) shown = shown.slice(0, 57) + '...';
  throw new TypeError(`strategy ${name} returned ${shown}; it should return a [guess, narrowed] pair: ` +
    'the guess a string, narrowed an array of the candidates');
}

// Answers every request with strategy(candidates, last, grey, green, yellow, tries,
// silent), which returns [guess, narrowed]: narrowed holds words of candidates, or is
// candidates itself when nothing is dropped. tries is the number of the guess being asked
// for, from 1 (the guesses made so far, plus one). The handshake's name is `name`, else
// strategy.strategyName, else the function's name. The harness never narrows the list
// itself: a call's candidates are the list the last reply returned and its clues describe
// only `last`. Standard output carries the protocol: write diagnostics to process.stderr.
// Resolves when the input ends.
//
// `extra.gameInfo` asks in the handshake for the game's number in the run and the try
// limit: the strategy then gets an eighth argument, {game, limit}. `extra.options` (an
// object of option names to default strings) declares the strategy's options; the values
// the harness sends (glimra-pipe --option NAME=VALUE) replace the defaults in that object
// before the first request.
async function serve(strategy, name, input = process.stdin, output = process.stdout, extra = {}) {
  const { gameInfo = false, options = null } = extra;
  name = name || strategy.strategyName || strategy.name || 'strategy';
  // latin1 both ways: every byte of a word or a clue passes unchanged.
  input.setEncoding('latin1');
  const lines = readline.createInterface({ input, crlfDelay: Infinity })[Symbol.asyncIterator]();
  const next = async () => (await lines.next()).value;
  const read = async (key) => field(await next(), key);
  const write = (text) => output.write(Buffer.from(text, 'latin1'));
  const words = async (count) => {
    const listed = [];
    for (let n = Number(count); n > 0; n--) {
      const word = await next();
      if (word === undefined) throw new Error('the input ended in a list');
      listed.push(word);
    }
    return listed;
  };

  if ((await read('glimra')) !== String(VERSION)) throw new Error(`protocol version not ${VERSION}`);
  await read('end');
  let hello = `glimra ${VERSION}\nname ${name}\n`;
  if (gameInfo) hello += 'wants game limit\n';
  for (const [option, value] of Object.entries(options || {})) hello += `option ${option} ${value}`.trimEnd() + '\n';
  write(hello + 'end\n');
  let dictionary = [];
  let returned = [];
  for (let first = await next(); first !== undefined; first = await next()) {
    if (first === 'options') {
      for (let line = await next(); line !== 'end'; line = await next()) {
        const text = field(line, 'option');
        const space = text.indexOf(' ');
        if (options) options[space < 0 ? text : text.slice(0, space)] = space < 0 ? '' : text.slice(space + 1);
      }
      continue;
    }
    if (first !== 'guess') throw new Error(`a request begins ${JSON.stringify(first)}`);
    const listed = await read('candidates');
    let given;
    if (listed === 'dictionary') given = dictionary;
    else if (listed === 'returned') given = returned;
    else if (listed.startsWith('dictionary ')) given = dictionary = await words(listed.slice(11));
    else given = await words(listed);
    const last = await read('last');
    const grey = await read('grey');
    const green = await read('green');
    const yellow = await read('yellow');
    const tries = Number(await read('try'));
    const silent = (await read('silent')) === '1';
    const info = gameInfo ? { game: Number(await read('game')), limit: Number(await read('limit')) } : undefined;
    await read('end');
    const [guess, kept] = pair(gameInfo
      ? strategy(given, last, grey, green, yellow, tries, silent, info)
      : strategy(given, last, grey, green, yellow, tries, silent), name);
    if (sameList(kept, given)) {
      write(`guess ${guess}\ncandidates same\nend\n`);
      returned = given;
    } else {
      write(`guess ${guess}\ncandidates ${kept.length}\n${kept.map((w) => w + '\n').join('')}end\n`);
      returned = kept;
    }
  }
}

module.exports = { VERSION, serve };
