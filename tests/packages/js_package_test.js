// The JavaScript package against the C++ harness: its clues and marks equal the harness's on
// some hundreds of pairs, and its Game replays a glimra-pipe batch (served by the package's
// serve()) with the same clues at every call.
//
//   node js_package_test.js ORACLE GLIMRA_PIPE DICTIONARY
//   node js_package_test.js --strategy RECORD     (the recording strategy it runs)
'use strict';
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const glimra = require('../../js/glimra');

// Words whose letters repeat, in the guess, the secret or both, and a letter green at one
// place and present at another: every pair of them is checked.
const TRICKY = ['speed', 'abide', 'geese', 'eerie', 'mamma', 'madam', 'lever', 'eagle', 'sassy',
  'asses', 'llama', 'allay', 'crane', 'react', 'erase', 'sheep'];

// Narrows exactly by the package's clues and guesses the last candidate; writes each request
// and its guess as one JSON line.
function recordingStrategy(record) {
  const fd = fs.openSync(record, 'w');
  const noClues = glimra.NO_CLUES.join('|');
  const strategy = (candidates, last, grey, green, yellow, tries) => {
    const got = [grey, green, yellow].join('|');
    if (last !== '' && got !== noClues) candidates = candidates.filter((w) => glimra.clues(last, w).join('|') === got);
    const guess = candidates.length > 0 ? candidates[candidates.length - 1] : '';
    fs.writeSync(fd, JSON.stringify([last, grey, green, yellow, tries, guess]) + '\n');
    return [guess, candidates];
  };
  return glimra.serve(strategy, 'recorder (JavaScript)');
}

function checkPairs(oracle, words, random) {
  const pairs = [];
  for (const g of TRICKY) for (const s of TRICKY) pairs.push([g, s]);
  for (let i = 0; i < 300; i++) pairs.push([words[Math.floor(random() * words.length)], words[Math.floor(random() * words.length)]]);
  const got = execFileSync(oracle, { input: pairs.map((p) => p.join(' ') + '\n').join(''), encoding: 'latin1' }).split('\n');
  let failures = 0;
  pairs.forEach(([guess, secret], i) => {
    const harness = got[i].split(' ')[2];
    const mine = [...glimra.clues(guess, secret), glimra.marks(guess, secret)].join('|');
    if (harness !== mine) {
      console.log(`${guess} against ${secret}: harness ${harness}, package ${mine}`);
      failures++;
    }
  });
  return failures;
}

function checkGames(pipe, words, random) {
  const chosen = [...new Set(Array.from({ length: 60 }, () => words[Math.floor(random() * words.length)]))].slice(0, 40);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'glimra-js-'));
  let run;
  let calls;
  try {
    fs.writeFileSync(path.join(tmp, 'dictionary.txt'), chosen.join('\n') + '\n');
    const record = path.join(tmp, 'record.jsonl');
    run = spawnSync(pipe, [process.execPath, __filename, '--strategy', record], { cwd: tmp, input: 'y\n', encoding: 'latin1', timeout: 300000 });
    if (run.status !== 0) throw new Error(`glimra-pipe ended with ${run.status}: ${run.stderr}`);
    calls = fs.readFileSync(record, 'latin1').trim().split('\n').map((line) => JSON.parse(line));
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  const won = [...run.stdout.matchAll(/secret word ([a-z]+) in ([0-9]+) tries/g)];
  const games = [];
  for (const call of calls) {
    if (call[4] === 1) games.push([]);
    games[games.length - 1].push(call);
  }
  if (games.length !== chosen.length || won.length !== chosen.length) throw new Error(`${games.length} games, ${won.length} won, of ${chosen.length}`);
  const game = new glimra.Game(chosen);
  let failures = 0;
  chosen.forEach((secret, k) => {
    game.reset({ secret });
    let step;
    games[k].forEach((call, i) => {
      step = game.step(call[5]);
      const following = games[k][i + 1];
      if (following && following.slice(1, 4).join('|') !== [step.grey, step.green, step.yellow].join('|')) {
        console.log(`${secret}, try ${step.tries}: harness ${following.slice(1, 4)}, Game ${[step.grey, step.green, step.yellow]}`);
        failures++;
      }
    });
    if (!(step.found && step.done && won[k][1] === secret && step.tries === Number(won[k][2]))) {
      console.log(`${secret}: Game ends ${JSON.stringify(step)}, the harness reports ${won[k][1]} in ${won[k][2]}`);
      failures++;
    }
  });
  return failures;
}

// serve() with gameInfo and options: the handshake asks for them, the harness's option
// values replace the defaults before the first request, and each call gets the game's
// number and the limit; without them the handshake is the plain one.
async function checkExtras() {
  const { PassThrough } = require('stream');
  const exchange = async (text, strategy, name, extra) => {
    const input = new PassThrough();
    const output = new PassThrough();
    const chunks = [];
    output.on('data', (chunk) => chunks.push(chunk));
    input.end(Buffer.from(text, 'latin1'));
    await glimra.serve(strategy, name, input, output, extra);
    return Buffer.concat(chunks).toString('latin1');
  };
  const request = 'guess\ncandidates dictionary 2\ncrane\nslate\nlast\ngrey\ngreen *****\nyellow *****\ntry 1\nsilent 1\n';
  const options = { depth: '1', note: '', spare: 'x' };
  const calls = [];
  const got = await exchange('glimra 1\nend\noptions\noption depth 3\noption note two words\nend\n' + request +
    'game 7\nlimit 50\nend\n', (c, last, grey, green, yellow, tries, silent, info) => {
    calls.push(JSON.stringify([{ ...options }, info]));
    return [c[0], c];
  }, 'extras', { gameInfo: true, options });
  let failures = 0;
  const expected = 'glimra 1\nname extras\nwants game limit\noption depth 1\noption note\noption spare x\nend\n' +
    'guess crane\ncandidates same\nend\n';
  if (got !== expected) { console.log(`the extras' exchange: ${JSON.stringify(got)}`); failures++; }
  const call = JSON.stringify([{ depth: '3', note: 'two words', spare: 'x' }, { game: 7, limit: 50 }]);
  if (calls.join() !== call) { console.log(`the extras' calls: ${calls}`); failures++; }
  const plain = await exchange('glimra 1\nend\n' + request + 'end\n', (c) => [c[0], c], 'plain');
  if (plain !== 'glimra 1\nname plain\nend\nguess crane\ncandidates same\nend\n') {
    console.log(`the plain exchange: ${JSON.stringify(plain)}`);
    failures++;
  }
  return failures;
}

// A strategy that returns something other than a [guess, narrowed] pair stops serve() with
// an error naming the shape it should have, whatever it returned instead.
async function checkWrongAnswers() {
  const { PassThrough } = require('stream');
  const given = 'glimra 1\nend\nguess\ncandidates dictionary 2\ncrane\nslate\nlast\ngrey\n' +
    'green *****\nyellow *****\ntry 1\nsilent 1\nend\n';
  let failures = 0;
  for (const answer of ['crane', ['crane', ['crane'], 1], undefined, [['crane'], 'crane'], ['crane', 'crane'], { guess: 'crane' }]) {
    const input = new PassThrough();
    input.end(Buffer.from(given, 'latin1'));
    let why = 'no error';
    try {
      await glimra.serve(() => answer, 'wrong', input, new PassThrough());
    } catch (error) {
      why = error instanceof TypeError && error.message.includes('should return a [guess, narrowed] pair') ? '' : String(error);
    }
    if (why) { console.log(`a strategy returning ${JSON.stringify(answer)}: ${why}`); failures++; }
  }
  return failures;
}

async function main() {
  if (process.argv[2] === '--strategy') return recordingStrategy(process.argv[3]);
  const [oracle, pipe, dictionary] = process.argv.slice(2);
  const words = glimra.loadDictionary(dictionary);
  if (new glimra.Game().dictionary.join(' ') !== words.join(' ')) throw new Error("Game() does not load the tree's dictionary");
  // The same draws every run (the package's Game, seeded, draws them).
  const drawer = new glimra.Game(words);
  drawer.reset({ seed: 7 });
  const random = drawer.random;
  const failures = (await checkExtras()) + (await checkWrongAnswers()) + checkPairs(oracle, words, random) + checkGames(pipe, words, random);
  console.log(`${failures} differences`);
  process.exitCode = failures ? 1 : 0;
}

main().catch((error) => {
  console.error(`js_package_test.js: ${error.message}`);
  process.exitCode = 1;
});
