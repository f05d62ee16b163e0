// The page: a board to mark what the game showed, the engine's recommendation above it,
// and the console's commands beside it. The engine runs in a worker (engine.js); this file
// keeps the board in the page, in step with the session, and in the browser's storage.
import { Engine } from './engine.js';
import { loadRow, loadSetting, loadStored, saveRow, saveSetting, saveStored } from './storage.js';
import { dropLastWin, drawStats, recordWin, resetStats } from './stats.js';
import { drawReview } from './review.js';
import { followAlternatives, wireAlternatives } from './alternatives.js';
import { keepOffline } from './offline.js';
import { BookMaker, dropBook, keepBook, storedBook } from './books.js';
import { BoardView, ENGLISH_KEYS, MARKS, MARK_LETTERS, buildKeyboard, colourKeys, shareText } from './board.js';

const $ = (id) => document.getElementById(id);

// What the page shows and keeps. `state` is the session's own (glimra_state); every answer
// of the session is read as its data (glimra_answer_json), never from its text.
const page = {
  hard: false,
  contrast: false,
  language: 'en',      // the code of the language chosen: its list, its keyboard, its rules
  list: null,          // { name, text, language } of the player's own list (language: the code
                       // whose rules read it, null for none), null for the language's own list
  state: null,
  detail: '',          // what the recommendation is expected to leave, from the session's figures
  word: '',            // the current row's letters
  typed: false,        // the player typed the word instead of the recommended one
  marks: [0, 0, 0, 0, 0],
  focus: -1,           // the tile of the current row that has focus, -1 for none
  won: null,           // the board of a game just won, shown until the player moves on
  ready: false,
  wordCount: 0,        // the five-letter words the session kept of the list
  bookKey: '',         // the key of the own list's opening book in this mode, '' for none
  bookLine: '',        // what the page says of that book: BOOK_LINES' names, '' for nothing
  bookProblem: '',     // why the making failed
  refusals: [],        // { word, at } of the words refused in this game, at the rows played then:
                       // undo takes the last back when the board is where it was refused
  lost: null,          // { name, language, board } of a list too large to keep, and its game
  theme: 'system',     // 'system', 'light' or 'dark'
};
// Each submission's time to its answer shown is a performance measure of this name, as the
// first recommendation is a mark: the page's test and benchmark read them from there.
const ANSWER_MEASURE = 'glimra-answer';

let engine;
const maker = new BookMaker();
// Books made in this page, by key: used again in this page even when the storage would not
// keep them.
const madeBooks = new Map();

// --- the session ----------------------------------------------------------------------

// The site's texts, each fetched once (a failed fetch is tried again when next asked).
const fetched = new Map();

// The page's boot (index.html) fetched some already: those are taken as they are, once.
const boot = self.glimraBoot || { worker: null, failed: '', texts: new Map(), start: null };

function fetchText(file) {
  if (!fetched.has(file) && boot.texts.has(file)) {
    fetched.set(file, boot.texts.get(file).catch((error) => {
      fetched.delete(file);
      throw error;
    }));
    boot.texts.delete(file);
  }
  if (!fetched.has(file)) {
    fetched.set(file, fetch(file).then((response) => {
      if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
      return response.text();
    }).catch((error) => {
      fetched.delete(file);
      throw error;
    }));
  }
  return fetched.get(file);
}

// English is the page as it always was: the shipped dictionary at the site's root with its
// tiers and books, and no language file (its rules are case alone). Every other language's
// files are under languages/, fetched only once it is chosen.
const ENGLISH = 'en';

function languageOption(code) {
  return [...$('language').options].find((option) => option.value === code);
}

function languageName(code) {
  const option = languageOption(code);
  return option ? option.textContent : code;
}

// The player's own list, or the language's.
function listText() {
  if (page.list) return Promise.resolve(page.list.text);
  return fetchText(page.language === ENGLISH ? 'dictionary.txt' : `languages/${page.language}/dictionary.txt`);
}

// The mode's book; the engine uses it only when it was made for these very words. A
// language's books are asked for only when the site has them (its option lists them), so
// that a language without one costs no failed request.
function bookText(hard) {
  const file = hard ? 'book-assist-hard.txt' : 'book-assist.txt';
  // English in normal mode is one weighted game over its tiers of rarer words, whose book is
  // its own; hard mode plays the tiers one after the other, on the dictionary's book.
  if (page.language === ENGLISH) return fetchText(hard ? file : 'book-assist-tiers.txt').catch(() => '');
  return bookHas(file) ? fetchText(`languages/${page.language}/${file}`).catch(() => '') : Promise.resolve('');
}

// Whether the site has the language's book `file` (its option lists it).
function bookHas(file) {
  const option = languageOption(page.language);
  return Boolean(option && (option.dataset.books || '').split(' ').includes(file));
}

// The site's books of both modes for the language in use: offline, a switch of mode needs
// the other one's.
function bothBooks() {
  if (page.language === ENGLISH) return ['book-assist-tiers.txt', 'book-assist-hard.txt'];
  return ['book-assist.txt', 'book-assist-hard.txt'].filter(bookHas).map((file) => `languages/${page.language}/${file}`);
}

// The language file whose rules fold the words, '' for none: the chosen language's for its
// own list (English: none, as always), the one named by an own list read by a language's rules.
function rulesText() {
  const code = page.list ? page.list.language : page.language;
  return code && (page.list || code !== ENGLISH) ? fetchText(`languages/${code}.txt`) : Promise.resolve('');
}

// The rarer words the shipped dictionary goes on with when none of its own fits the
// clues, as the console plays: a real game's secret may be one of them.
const TIERS = ['dictionary-large.txt', 'dictionary-huge.txt', 'dictionary-insane.txt'];

function tiers() {
  return page.list || page.language !== ENGLISH ? Promise.resolve([]) : Promise.all(TIERS.map(fetchText));
}

// The chosen language's letter keys, its file's `keyboard` rows.
async function keyboardRows() {
  if (page.language === ENGLISH) return ENGLISH_KEYS;
  const text = await fetchText(`languages/${page.language}.txt`);
  const rows = text.split('\n').map((l) => /^keyboard\s+(\S+)\s*$/.exec(l)).filter(Boolean).map((m) => m[1]);
  return rows.length ? rows : ENGLISH_KEYS;
}

let keysShown = '';

async function showLanguage() {
  const rows = await keyboardRows();
  if (rows.join(' ') !== keysShown) {
    keysShown = rows.join(' ');
    buildKeyboard($('keyboard'), rows, { type: typeLetter, submit: submitRow, remove: deleteLetter });
  }
  // Letters read out in the language's own voice; the page's own text stays English.
  for (const id of ['board', 'keyboard', 'recommended-word', 'candidate-list']) $(id).lang = page.language;
  $('notice-link').href = page.language === ENGLISH ? 'dictionary-COPYRIGHT.txt' : `languages/${page.language}/COPYRIGHT.txt`;
  $('list-folding-label').textContent = `Read it by the rules of ${languageName(page.language)}`;
}

// Starts a session and plays `board` again on it. Returns '' or what went wrong.
async function startSession(board, refused, said = '') {
  const [text, shipped, later, language] = await Promise.all([listText(), bookText(page.hard), tiers(), rulesText(),
    showLanguage()]);
  // An own list's book is the one kept under its key, else the shipped one (which fits only
  // a list that is the shipped one).
  const key = page.list ? await engine.call('bookKey', text, page.hard, language) : '';
  const kept = key && !key.startsWith('Error:') ? madeBooks.get(key) || storedBook(key) : '';
  const book = kept || shipped;
  const args = ['start', text, page.hard, { book, refused, tiers: later, language }];
  const early = await bootStart(args);
  const greeting = await (early ? engine.awaiting(early.answer) : engine.call('answerOf', ...args));
  if (greeting.kind === 'error') return greeting.error.text.trim();
  await ownBook(key.startsWith('Error:') ? '' : key, kept, text, language);
  page.wordCount = greeting.greeting.words;
  let last = greeting;
  for (const [word, marks] of board) {
    last = await engine.call('answerOf', 'play', word, marks);
    if (last.kind === 'error') return last.error.text.trim();
  }
  await refresh(last, said);
  keepOffline(bothBooks(), [...fetched.keys()]);
  return '';
}

// { answer } of the boot's `start` (index.html) when it was posted with these very `args`,
// else null; taken once. The boot posts its `start` before these are known, so that a
// `start` of the page's own, posted after this, is the one that stands.
async function bootStart(args) {
  const early = boot.start;
  if (!early) return null;
  boot.start = null;
  const posted = await early.args.catch(() => null);
  if (!posted) return null;
  const [, text, hard, options] = args;
  const [, bootText, bootHard, bootOptions] = posted;
  const same = (a, b) => Array.isArray(a) && a.length === b.length && a.every((item, k) => item === b[k]);
  const fits = text === bootText && hard === bootHard && options.book === bootOptions.book &&
    options.language === bootOptions.language && same(options.refused, bootOptions.refused) &&
    same(options.tiers, bootOptions.tiers);
  return fits ? { answer: early.answer } : null;
}

// --- an own list's opening book ------------------------------------------------------

const BOOK_LINES = {
  making: () => 'Making an opening book for this list in the background; games after this one will use it.',
  made: () => 'The opening book for this list is made and kept in this browser; the next game will use it.',
  unkept: () => 'The opening book for this list is made; the next game will use it, but this browser would not keep it for later visits.',
  used: () => 'The opening book made in this browser for this list is in use.',
  failed: () => `No opening book could be made for this list (${page.bookProblem}); the games go on without one.`,
};

function showBookLine(name, problem = '') {
  page.bookLine = name;
  page.bookProblem = problem;
  const line = $('book-info');
  line.textContent = name ? BOOK_LINES[name]() : '';
  line.hidden = !name;
}

// After a session started on `key`'s list with `kept` (the book found for it, '' for none):
// a book the session took is said to be in use; one it did not take is damaged (or from
// another version of the page) and is dropped; with none, the making starts in the
// background, the first answer being out.
async function ownBook(key, kept, text, language) {
  const state = await engine.call('state');
  if (key !== page.bookKey) maker.stop();
  page.bookKey = key;
  if (!key || (state.bookUsed && !kept)) {
    showBookLine('');  // no list of one's own, or the shipped book fits it
    return;
  }
  if (state.bookUsed) {
    showBookLine('used');
    return;
  }
  madeBooks.delete(key);
  if (kept) dropBook(key);
  showBookLine('making');
  maker.make(key, text, page.hard, language).then(async (made) => {
    const keptNow = keepBook(key, made);
    madeBooks.set(key, made);
    if (page.bookKey !== key) return;
    const taken = await engine.quietly('takeBook', made);
    showBookLine(taken.startsWith('Error:') ? 'failed' : keptNow ? 'made' : 'unkept', taken.trim());
  }, (error) => {
    if (page.bookKey === key && error.message !== 'stopped') showBookLine('failed', error.message);
  });
}

// A book made during a game is taken by the next one: the line then says it is in use.
function bookTaken() {
  if (['made', 'unkept'].includes(page.bookLine) && page.state.bookUsed) {
    showBookLine('used');
    listInfo();
  }
}

// What the recommendation is expected to leave, from its figures.
function detailOf(recommendation) {
  if (!recommendation) return '';
  const { try: number, onlyCandidate, expectedLeft, worstLeft } = recommendation;
  return onlyCandidate ? `Try ${number}, the only candidate left`
    : `Try ${number}: leaves about ${expectedLeft.toFixed(1)} candidates on average, at most ${worstLeft}`;
}

// `answer`: the session's answer (its data). `said`: what the page says of the move in its
// own words, '' to say only the session's notes beside the game (a word list switched, a
// search estimated).
async function refresh(answer, said = '') {
  const before = page.state;
  page.state = await engine.call('state');
  bookTaken();
  const detail = detailOf(answer.recommendation);
  // An answer without a recommendation (nothing to take back) leaves the one shown as it is.
  if (detail || !before || before.recommendation !== page.state.recommendation) page.detail = detail;
  page.word = page.state.recommendation;
  page.typed = false;
  page.marks = [0, 0, 0, 0, 0];
  showMessage(answer, said);
  save();
}

// An error of the session in the words of this page, whose player marks tiles and clicks
// Undo rather than typing patterns and commands. `word`: the word the page sent, if any.
function errorWords(error, word = '') {
  const said = {
    marks: () => `Error: ${error.reason}; check the marks`,
    hardMode: () => `Error: ${error.reason}; type the word the game accepted, then mark its tiles`,
    nothingFits: () => `Error: ${error.reason}; check the marks of the last row, or take the last row back with Undo`,
    noRecommendation: () => `Error: ${error.reason}: type the word you played, then mark its tiles`,
    line: () => (word ? `Error: "${word}" is not a five-letter word: type a word of five letters, then mark its tiles`
      : error.text.trim()),
  }[error.kind];
  return said ? said() : error.text.trim();
}

// The session's notes beside the game, in the page's words where the session's advise a
// line to type; the greeting's and what the page says itself (what was undone or refused,
// a win) are left out.
const NOTE_WORDS = {
  tierSwitched: (text) => text,
  pastTheLimit: (text) => text,
  searchBudget: (text) => text,
  onlyCandidateRefused: (text) => text,
  nothingPlayable: () => 'Every word that could help here was refused: type the word you played, then mark its tiles.',
  outOfMemory: () => 'Out of memory: the search could not choose a word this time; type the word you played, then mark its tiles.',
};

function showMessage(answer, said) {
  const notes = answer.notices.filter((n) => NOTE_WORDS[n.kind]).map((n) => NOTE_WORDS[n.kind](n.text.trim()));
  $('message').textContent = [said, ...notes].filter(Boolean).join('\n');
}

const upper = (word) => word.toLocaleUpperCase(page.language);

function save() {
  if (!page.state) return;
  const problem = saveStored({
    hard: page.hard, contrast: page.contrast, language: page.language, list: page.list,
    board: page.state.board, refused: page.state.refused, refusals: page.refusals, lost: page.lost,
  });
  if (problem) warn(problem);
  saveRow({ board: page.state.board, word: page.word, typed: page.typed, marks: page.marks });
}

// The row being marked, kept at each change so that a reload finds it as it was left.
function saveMarking() {
  if (page.state) saveRow({ board: page.state.board, word: page.word, typed: page.typed, marks: page.marks });
}

// --- the player's moves ---------------------------------------------------------------

function rowError(text) {
  const error = board.errorBox;
  error.textContent = text;
  error.hidden = !text;
}

async function submitRow() {
  if (!page.ready || engine.busy) return;
  if (page.won) {
    page.won = null;
    render();
    return;
  }
  // A word of other than five letters is the engine's to refuse.
  if (!page.word) {
    rowError('Error: type a word of five letters, or take the recommended one (Escape)');
    return;
  }
  const started = performance.now();
  const word = page.typed && page.word !== page.state.recommendation ? page.word : '';
  const marks = page.marks.map((m) => MARK_LETTERS[m]).join('');
  const answer = await engine.call('answerOf', 'play', word, marks);
  if (answer.kind === 'error') {
    rowError(errorWords(answer.error, word));
    render();
    return;
  }
  rowError('');
  await refresh(answer, '');
  if (answer.kind === 'won') {
    page.won = answer.won.board;
    page.refusals = [];
    const tries = answer.won.solvedIn;
    recordWin(tries, page.hard);
    showMessage(answer, `Solved in ${tries} ${tries === 1 ? 'try' : 'tries'}.`);
    save();
  }
  // The next row's first tile takes the focus, so that the keys go on where the play is.
  page.focus = page.won ? -1 : 0;
  render();
  if (page.won) $('submit').focus();  // Enter goes on to the next game
  // The next try's recommendation and row in view, wherever the page was scrolled to.
  $('recommendation').scrollIntoView({ block: 'nearest' });
  const row = $('current-row');
  if (row) row.scrollIntoView({ block: 'nearest' });
  performance.measure(ANSWER_MEASURE, { start: started });
  await followPanels();
}

// The panels open follow the game as it goes.
async function followPanels() {
  if (!$('review-panel').hidden) await showReview();
  if (!$('stats-panel').hidden) drawStats($('stats'));
}

// What the page says of a command, from the session's answer to it.
function saidOf(answer) {
  if (answer.kind === 'undone') {
    if (!answer.undone) return 'Nothing to take back: the game is at its start.';
    const [word, marks] = answer.undone;
    return marks === 'ggggg' ? `Took back the win with ${upper(word)}: the game goes on from the row before it.`
      : `Took back the row ${upper(word)}.`;
  }
  if (answer.kind === 'refused') {
    return `${upper(answer.refused)} is set aside, as the game did not take it: it is not recommended again (Refused words lists it, to take back).`;
  }
  return answer.kind === 'newGame' ? 'A new game.' : '';
}

async function command(call, confirmText) {
  if (!page.ready || engine.busy) return;
  if (confirmText && !(await confirmWith(confirmText))) return;
  if (call === 'undo' && await undoRefusal()) return;
  const before = page.state;
  const answer = await engine.call('answerOf', call);
  rowError(answer.kind === 'error' ? errorWords(answer.error) : '');
  if (answer.kind !== 'error') {
    page.won = null;
    if (call === 'refused') page.refusals.push({ word: answer.refused, at: before.board.length });
    if (call === 'newGame') page.refusals = [];
    await refresh(answer, saidOf(answer));
    if (answer.undone && answer.undone[1] === 'ggggg') dropLastWin();
  }
  render();
  await followPanels();
}

// Undo of a refusal: the session takes the word back. True when the last move was a refusal.
async function undoRefusal() {
  const last = page.refusals[page.refusals.length - 1];
  if (!last || page.won || last.at !== page.state.board.length) return false;
  page.refusals.pop();
  await takeBack(last.word, `Took back the refusal of ${upper(last.word)}: it may be recommended again.`);
  return true;
}

// `word` is no longer refused: the session plays on as though it never had been.
async function takeBack(word, said) {
  page.refusals = page.refusals.filter((r) => r.word !== word);
  const answer = await engine.call('answerOf', 'takeBack', word);
  if (answer.kind === 'error') notice(`${upper(word)} could not be taken back: ${answer.error.text.trim()}`);
  else await refresh(answer, said);
  render();
  await followPanels();
}

function drawRefused() {
  const words = page.state ? page.state.refused : [];
  $('refused-panel').hidden = words.length === 0;
  $('refused-count').textContent = `Refused words (${words.length})`;
  const items = words.map((word) => {
    const item = document.createElement('li');
    const text = document.createElement('span');
    text.textContent = word;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Take back';
    button.setAttribute('aria-label', `Take back the refusal of ${upper(word)}`);
    button.dataset.word = word;
    button.disabled = engine.busy || !page.ready;
    button.addEventListener('click', () => {
      if (page.ready && !engine.busy) takeBack(word, `${upper(word)} may be recommended again.`);
    });
    item.append(text, button);
    return item;
  });
  $('refused-list').replaceChildren(...items);
}

// `letter`: one letter of any alphabet, taken in NFC and lower case as the session folds it.
// A letter typed on the recommended word, or on a full row, starts a word of one's own:
// the row's marks go with the word they were for.
function typeLetter(letter) {
  if (!page.ready || page.won) return;
  if (!page.typed || [...page.word].length === 5) {
    page.word = '';
    page.typed = true;
    page.marks = [0, 0, 0, 0, 0];
  }
  page.word = (page.word + letter).normalize('NFC').toLowerCase();
  rowError('');
  render();
  saveMarking();
}

function deleteLetter() {
  if (!page.ready || page.won) return;
  if (!page.typed) page.typed = true;
  page.word = [...page.word].slice(0, -1).join('');
  rowError('');
  render();
  saveMarking();
}

function backToRecommendation() {
  if (!page.ready || !page.state) return;
  page.word = page.state.recommendation;
  page.typed = false;
  page.marks = [0, 0, 0, 0, 0];
  rowError('');
  render();
  saveMarking();
}

function cycleMark(tile, step = 1) {
  if (!page.ready || page.won || engine.busy) return;
  page.marks[tile] = (page.marks[tile] + step + MARKS.length) % MARKS.length;
  page.focus = tile;
  rowError('');
  render();
  saveMarking();
}

function setMark(tile, mark) {
  page.marks[tile] = mark;
  page.focus = tile;
  rowError('');
  render();
  saveMarking();
}

// Marks as text (`gy..g`, or the word before them: `crane gy..g`), typed in their field or
// pasted anywhere on the page: the row being marked takes them. False when it is no marks.
function takeMarksText(text) {
  const found = /^\s*(?:(\p{L}{5})\s+)?([gy.\-_xb]{5})\s*$/iu.exec(text.normalize('NFC'));
  if (!found || !page.ready || page.won || engine.busy) return false;
  if (found[1]) {
    page.word = found[1].toLowerCase();
    page.typed = true;
  }
  page.marks = [...found[2].toLowerCase()].map((c) => Math.max(0, MARK_LETTERS.indexOf(c)));
  rowError('');
  render();
  saveMarking();
  return true;
}

function marksTyped(event) {
  const field = event.target;
  const ok = takeMarksText(field.value);
  field.setAttribute('aria-invalid', String(!ok && field.value.trim().length >= 5));
}

function pasted(event) {
  if (event.target instanceof HTMLInputElement) return;
  const text = event.clipboardData ? event.clipboardData.getData('text') : '';
  if (takeMarksText(text)) event.preventDefault();
}

// The board: the plays, and the row being marked with its tiles' handlers.
const board = new BoardView($('board'), $('row-error'), {
  click: (place) => cycleMark(place),
  key: (event, place) => tileKey(event, place),
  focus: (place) => { page.focus = place; },
});

function render() {
  board.draw(page.won || (page.state ? page.state.board : []), Boolean(page.won), page.state ? page : null);
  const state = page.state;
  const word = state ? state.recommendation : '';
  $('recommended-label').textContent = page.won ? 'Next game, recommended:' : 'Recommended:';
  $('recommended-word').textContent = word || '—';
  $('recommended-detail').textContent = word ? page.detail : '';
  const count = state ? state.candidates : 0;
  $('candidate-count').textContent = `${count.toLocaleString('en')} ${count === 1 ? 'candidate' : 'candidates'}`;
  $('submit').textContent = page.won ? 'Next game' : 'Submit row';
  document.body.classList.toggle('contrast', page.contrast);
  $('colours').textContent = page.contrast ? 'grey → blue → orange' : 'grey → yellow → green';
  $('contrast').checked = page.contrast;
  $('hard-mode').checked = page.hard;
  $('language').value = page.language;
  colourKeys($('keyboard'), page.won || (state ? state.board : []));
  $('share').hidden = !page.won;
  drawRefused();
  if (!$('candidate-list').hidden) showCandidates();
  followAlternatives(engine, page);
}

function setBusy(busy) {
  const status = $('status');
  status.classList.toggle('busy', busy);
  status.textContent = busy ? 'Thinking…' : (page.ready ? 'Ready.' : status.textContent);
  $('board').setAttribute('aria-busy', String(busy));
  for (const id of ['submit', 'undo', 'new-game', 'refused', 'review-button', 'hard-mode', 'list-file',
    'shipped-list', 'reset-row', 'language', 'list-folding', 'marks-text']) {
    $(id).disabled = busy || !page.ready;
  }
  for (const button of $('refused-list').querySelectorAll('button')) button.disabled = busy || !page.ready;
}

// A chance as the list shows it: "30%", "2.3%", "0.05%", "<0.01%".
function chanceText(chance) {
  const percent = 100 * chance;
  if (percent >= 9.95) return `${percent.toFixed(0)}%`;
  if (percent >= 0.995) return `${percent.toFixed(1)}%`;
  if (percent >= 0.005) return `${percent.toFixed(2)}%`;
  return '<0.01%';
}

// The candidates the likeliest first, each with its chance; a rare word says so.
async function showCandidates() {
  const chances = await engine.call('chances');
  const items = (Array.isArray(chances) ? chances : []).map(({ word, chance, rare }) => {
    const item = document.createElement('li');
    item.append(Object.assign(document.createElement('span'), { className: 'word', textContent: word }), ' ',
      Object.assign(document.createElement('span'), { className: 'chance', textContent: chanceText(chance) }));
    if (rare) {
      item.classList.add('rare');
      item.append(' ', Object.assign(document.createElement('span'), { className: 'rare-mark', textContent: 'rare' }));
    }
    return item;
  });
  $('candidate-list').replaceChildren(...items);
  filterCandidates();
}

// The filter over the listed candidates: a word holding every letter typed, or, with a dot
// in it, five places where a dot is any letter ("s..re").
function filterCandidates() {
  const typed = $('candidate-filter').value.trim().toLowerCase().normalize('NFC');
  const letters = [...typed];
  const pattern = typed.includes('.') && letters.length === 5 ? letters : null;
  const fits = (word) => {
    const own = [...word];
    if (pattern) return own.length === 5 && pattern.every((c, k) => c === '.' || c === own[k]);
    return letters.every((c) => own.includes(c));
  };
  for (const item of $('candidate-list').children) {
    item.hidden = !fits(item.querySelector('.word').textContent);
  }
}

async function toggleCandidates() {
  const list = $('candidate-list');
  list.hidden = !list.hidden;
  $('candidate-filter-label').hidden = list.hidden;
  $('show-candidates').setAttribute('aria-expanded', String(!list.hidden));
  $('show-candidates').textContent = list.hidden ? 'Show all candidates' : 'Hide the candidates';
  if (!list.hidden) await showCandidates();
}

async function showReview() {
  drawReview(await engine.call('review'));
  tableCue();
}

async function toggleReview() {
  const panel = $('review-panel');
  panel.hidden = !panel.hidden;
  $('review-button').setAttribute('aria-expanded', String(!panel.hidden));
  if (!panel.hidden) {
    await showReview();
    panel.scrollIntoView({ block: 'nearest' });
  }
}

function notice(text) {
  const box = $('notice');
  box.textContent = text;
  box.hidden = !text;
}

// A warning that what the player did is not kept: it stays until the player says it is read.
function warn(text) {
  if (!text || $('warning-text').textContent === text) return;
  $('warning-text').textContent = text;
  $('warning').hidden = false;
}

function warningRead() {
  $('warning').hidden = true;
  $('warning-text').textContent = '';
}

// --- helpers beside the game: share, statistics, theme --------------------------------

async function share() {
  if (!page.won) return;
  const text = shareText(page.won, page.hard, page.contrast);
  let copied = false;
  try {
    await navigator.clipboard.writeText(text);
    copied = true;
  } catch {
    copied = false;
  }
  const box = $('share-text');
  box.value = text;
  box.hidden = copied;
  if (!copied) box.select();
  $('share-status').textContent = copied ? 'Copied to the clipboard: the board as coloured squares, no letters.'
    : 'The clipboard is not open to this page: copy the text below.';
}

function toggleStats() {
  const panel = $('stats-panel');
  panel.hidden = !panel.hidden;
  $('stats-button').setAttribute('aria-expanded', String(!panel.hidden));
  if (!panel.hidden) drawStats($('stats'));
}

async function resetStatistics() {
  if (!(await confirmWith('Forget the statistics of every game played in this browser?'))) return;
  resetStats();
  drawStats($('stats'));
}

const THEMES = ['system', 'light', 'dark'];

function applyTheme() {
  if (page.theme === 'system') delete document.documentElement.dataset.theme;
  else document.documentElement.dataset.theme = page.theme;
  $('theme').value = page.theme;
}

function chooseTheme(event) {
  page.theme = THEMES.includes(event.target.value) ? event.target.value : 'system';
  saveSetting('glimra-theme', page.theme);
  applyTheme();
}

// The review table's edge fades, and a line says so, while columns lie beyond the box.
function tableCue() {
  const wrap = $('review-wrap');
  const more = wrap.scrollWidth - wrap.clientWidth - wrap.scrollLeft > 2;
  wrap.classList.toggle('more', more);
  $('review-more').hidden = wrap.scrollWidth <= wrap.clientWidth + 2;
}

function confirmWith(text) {
  const dialog = $('confirm-dialog');
  $('confirm-text').textContent = text;
  return new Promise((resolve) => {
    // The three answers' listeners go together, whichever of them answers.
    const listening = new AbortController();
    const done = (answer) => {
      dialog.close();
      listening.abort();
      resolve(answer);
    };
    const options = { signal: listening.signal };
    $('confirm-yes').addEventListener('click', () => done(true), options);
    $('confirm-no').addEventListener('click', () => done(false), options);
    dialog.addEventListener('cancel', () => done(false), options);
    dialog.showModal();
    $('confirm-no').focus();
  });
}

// --- settings and lists ---------------------------------------------------------------

function gameInProgress() {
  return page.state && page.state.board.length > 0 && !page.won;
}

async function switchMode(event) {
  const hard = event.target.checked;
  if (gameInProgress() &&
      !(await confirmWith(`Switching to ${hard ? 'hard' : 'normal'} mode starts a new game. Switch now?`))) {
    event.target.checked = page.hard;
    return;
  }
  page.hard = hard;
  page.won = null;
  await restart([], 'mode');
}

// Starts again on the page's list and mode; on failure goes back to what was played.
async function restart(board, what, previous) {
  const refused = page.state ? page.state.refused : [];
  if (board.length === 0) page.refusals = [];
  const problem = await startSession(board, refused).catch((e) => `Error: ${e.message}`);
  if (!problem) {
    listInfo();
    render();
    return true;
  }
  if (previous) Object.assign(page, previous);
  await startSession(page.state ? page.state.board : [], refused).catch(() => '');
  render();
  notice(`${{ list: 'That list', language: 'That language' }[what] || 'That'} could not be played: ${problem}`);
  return false;
}

function listInfo() {
  const book = page.state && page.state.bookUsed ? ' The opening book is in use.' : '';
  const total = page.wordCount || 0;
  const count = total.toLocaleString('en');
  const rules = page.list && page.list.language ? ` Read by the rules of ${languageName(page.list.language)}.` : '';
  const shipped = page.language === ENGLISH ? 'The shipped dictionary' : `The shipped ${languageName(page.language)} list`;
  $('list-info').textContent = page.list
    ? `${page.list.name}: ${count} five-letter words kept.${rules}${book}`
    : `${shipped}: ${count} five-letter words.${book}`;
}

function fiveLetterWords(text) {
  return text.split(/\s+/).filter((w) => [...w].length === 5).length;
}

async function chooseList(event) {
  const file = event.target.files[0];
  event.target.value = '';
  if (!file) return;
  if (gameInProgress() && !(await confirmWith('Another word list starts a new game. Go on?'))) return;
  const text = await file.text();
  if (fiveLetterWords(text) === 0) {
    notice(`${file.name} holds no five-letter word; the game goes on with the list it had.`);
    return;
  }
  const previous = { list: page.list };
  page.list = { name: file.name, text, language: $('list-folding').checked ? page.language : null };
  page.won = null;
  // The list that was too large to keep, picked again: its game is played again.
  const lost = page.lost && page.lost.name === file.name ? page.lost : null;
  if (lost) page.list.language = lost.language === undefined ? page.list.language : lost.language;
  page.lost = null;
  if (await restart(lost ? lost.board : [], 'list', previous)) {
    notice(lost ? `${file.name} again: its game is played again.` : '');
  }
}

async function shippedList() {
  if (!page.list) return;
  if (gameInProgress() && !(await confirmWith('The shipped dictionary starts a new game. Go on?'))) return;
  page.list = null;
  page.won = null;
  await restart([], 'list');
  notice('');
}

async function chooseLanguage(event) {
  const code = event.target.value;
  if (!languageOption(code) || (code === page.language && !page.list)) return;
  if (gameInProgress() && !(await confirmWith(`${languageName(code)} starts a new game. Go on?`))) {
    event.target.value = page.language;
    return;
  }
  const previous = { language: page.language, list: page.list };
  page.language = code;
  page.list = null;
  page.won = null;
  if (await restart([], 'language', previous)) notice('');
}

// --- keys -----------------------------------------------------------------------------

function tileKey(event, place) {
  const moves = { ArrowLeft: -1, ArrowRight: 1 };
  if (event.key in moves) {
    event.preventDefault();
    const next = Math.min(4, Math.max(0, place + moves[event.key]));
    page.focus = next;
    $('board').querySelector(`#current-row .tile[data-place="${next}"]`).focus();
  } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
    event.preventDefault();
    cycleMark(place, event.key === 'ArrowUp' ? 1 : -1);
  } else if (['0', '1', '2'].includes(event.key)) {
    event.preventDefault();
    setMark(place, Number(event.key));
  } else if (event.key === 'Enter') {
    event.preventDefault();
    event.stopPropagation();
    submitRow();
  }
}

function pageKey(event) {
  if (event.ctrlKey || event.metaKey || event.altKey || $('confirm-dialog').open) return;
  const target = event.target;
  // A field or the language's select takes its own keys (a select's letters choose an option).
  if (target instanceof HTMLInputElement || target instanceof HTMLSelectElement) return;
  const onTile = target.classList && target.classList.contains('tile');
  // A key that gives one letter, of any alphabet (a dead key's letter arrives composed).
  const letter = event.key.normalize('NFC');
  if ([...letter].length === 1 && /^\p{L}$/u.test(letter)) {
    event.preventDefault();
    typeLetter(letter);
  } else if (event.key === 'Backspace') {
    event.preventDefault();
    deleteLetter();
  } else if (event.key === 'Escape') {
    backToRecommendation();
  } else if (event.key === 'Enter' && (onTile || !(target instanceof HTMLButtonElement))) {
    event.preventDefault();
    submitRow();
  }
}

// --- start ----------------------------------------------------------------------------

function wire() {
  $('submit').addEventListener('click', submitRow);
  $('reset-row').addEventListener('click', backToRecommendation);
  $('undo').addEventListener('click', () => command('undo'));
  $('new-game').addEventListener('click', () =>
    command('newGame', gameInProgress() ? 'Start a new game? The game in progress is left.' : ''));
  $('refused').addEventListener('click', () => command('refused'));
  $('review-button').addEventListener('click', toggleReview);
  wireAlternatives(() => engine, page);
  $('show-candidates').addEventListener('click', toggleCandidates);
  $('candidate-filter').addEventListener('input', filterCandidates);
  $('hard-mode').addEventListener('change', switchMode);
  $('contrast').addEventListener('change', (event) => {
    page.contrast = event.target.checked;
    render();
    save();
  });
  $('list-file').addEventListener('change', chooseList);
  $('shipped-list').addEventListener('click', shippedList);
  $('language').addEventListener('change', chooseLanguage);
  $('warning-read').addEventListener('click', warningRead);
  $('share').addEventListener('click', share);
  $('stats-button').addEventListener('click', toggleStats);
  $('stats-reset').addEventListener('click', resetStatistics);
  $('theme').addEventListener('change', chooseTheme);
  $('marks-text').addEventListener('input', marksTyped);
  $('marks-text').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    event.target.value = '';
    submitRow();
  });
  $('review-wrap').addEventListener('scroll', tableCue);
  window.addEventListener('resize', tableCue);
  document.addEventListener('paste', pasted);
  document.addEventListener('keydown', pageKey);
}

async function main() {
  page.theme = THEMES.includes(loadSetting('glimra-theme', 'system')) ? loadSetting('glimra-theme', 'system') : 'system';
  applyTheme();
  wire();
  engine = new Engine(setBusy, boot.worker, boot.failed);
  setBusy(false);
  const { stored, problem } = loadStored();
  if (problem) notice(problem);
  const board = stored ? stored.board : [];
  // Read before the session starts, whose first answer keeps its own row.
  const keptRow = loadRow(board);
  if (stored) {
    const language = languageOption(stored.language) ? stored.language : ENGLISH;
    Object.assign(page, { hard: stored.hard, contrast: stored.contrast, language, list: stored.list,
      refusals: stored.refusals || [], lost: stored.lost || null });
  }
  if (page.lost) {
    const rows = page.lost.board.length;
    warn(`${page.lost.name} was too large to keep in this browser, so the game on it ` +
      `(${rows} ${rows === 1 ? 'row' : 'rows'}) was not kept and the shipped dictionary is played. ` +
      'Pick the file again to play that game again.');
  }
  render();
  let failure = await startSession(board, stored ? stored.refused : []).catch((e) => `Error: ${e.message}`);
  if (failure && (board.length > 0 || page.list || page.language !== ENGLISH)) {
    notice(`The game kept in this browser could not be played again (${failure}); a new game starts.`);
    page.list = null;
    page.language = ENGLISH;
    failure = await startSession([], stored ? stored.refused : []).catch((e) => `Error: ${e.message}`);
  }
  if (failure) {
    $('status').textContent = `The engine could not start: ${failure}`;
    return;
  }
  page.ready = true;
  // The row being marked when the page was left, as it was.
  const row = JSON.stringify(page.state.board) === JSON.stringify(board) ? keptRow : null;
  if (row) {
    Object.assign(page, { word: row.word, typed: row.typed, marks: row.marks });
    saveMarking();
  }
  listInfo();
  render();
  setBusy(false);
  performance.mark('glimra-first-recommendation');
  if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}

main();
