// The game kept in the browser across reloads and closed tabs: the mode, the palette, the
// language, the player's own list (with the language it is read by, if any), the board of
// the game in progress and the words the game refused.
// Whatever cannot be read as this version wrote it is dropped with a note.
const KEY = 'glimra-assist';
const VERSION = 1;

// A word is five code points, letters (and the marks some scripts write after one) of any
// alphabet; what a language takes is the session's to say when the board is played again.
const isWord = (w) => typeof w === 'string' && [...w].length === 5 && /^[\p{L}\p{M}]+$/u.test(w);
// A language's code as the site names its files (en, pt-BR); stored games from before the
// choice of language hold none and are English.
const isCode = (c) => c === undefined || (typeof c === 'string' && /^[a-zA-Z-]{1,16}$/.test(c));
const isMarks = (m) => typeof m === 'string' && /^[.yg]{5}$/.test(m);

function valid(data) {
  if (!data || typeof data !== 'object' || data.version !== VERSION) return false;
  if (typeof data.hard !== 'boolean' || typeof data.contrast !== 'boolean') return false;
  if (!Array.isArray(data.board) || !data.board.every((p) => Array.isArray(p) && p.length === 2 &&
      isWord(p[0]) && isMarks(p[1]))) return false;
  if (!isCode(data.language)) return false;
  if (!Array.isArray(data.refused) || !data.refused.every(isWord)) return false;
  if (data.list !== null && (typeof data.list !== 'object' || typeof data.list.name !== 'string' ||
      typeof data.list.text !== 'string' || !(data.list.language === null || isCode(data.list.language)))) return false;
  if (data.lost !== undefined && data.lost !== null && !(typeof data.lost === 'object' &&
      typeof data.lost.name === 'string' && Array.isArray(data.lost.board))) return false;
  if (data.refusals !== undefined && !(Array.isArray(data.refusals) &&
      data.refusals.every((r) => r && isWord(r.word) && Number.isInteger(r.at)))) return false;
  return true;
}

// { stored, problem }: the stored game or null, and a note when one was dropped.
export function loadStored() {
  let text = null;
  try {
    text = localStorage.getItem(KEY);
  } catch {
    return { stored: null, problem: 'This browser keeps no data for the page: a reload starts afresh.' };
  }
  if (text === null) return { stored: null, problem: '' };
  let data = null;
  try {
    data = JSON.parse(text);
  } catch {
    data = null;
  }
  if (valid(data)) return { stored: data, problem: '' };
  localStorage.removeItem(KEY);
  return {
    stored: null,
    problem: 'The game kept in this browser could not be read (damaged, or from another version of the page), so it was dropped; a new game starts.',
  };
}

// Keeps `game`; returns '' or a note when the browser would not keep all of it.
export function saveStored(game) {
  const data = { version: VERSION, ...game };
  try {
    localStorage.setItem(KEY, JSON.stringify(data));
    return '';
  } catch {
    // Most likely the player's list is larger than the browser keeps for a page.
  }
  try {
    // The list goes, and with it the game played on it; its name and board stay, so that a
    // reload can say what was lost and the same file picked again plays the board again.
    const lost = game.list ? { name: game.list.name, language: game.list.language, board: game.board } : null;
    localStorage.setItem(KEY, JSON.stringify({ ...data, list: null, board: game.list ? [] : game.board, lost }));
    return game.list ? `${game.list.name} is too large to keep in this browser. After a reload the page plays on the shipped dictionary; pick the file again and this game is played again.` : '';
  } catch {
    return 'This browser would not keep the game: a reload starts afresh.';
  }
}

// The row being marked (its word, whether it was typed, its marks) for the board it belongs
// to: kept apart from the game, which may hold a large list, as it changes at every click.
const ROW_KEY = 'glimra-assist-row';

export function saveRow(row) {
  try {
    localStorage.setItem(ROW_KEY, JSON.stringify(row));
  } catch {
    // A row not kept is a row marked again after a reload.
  }
}

// The row kept for `board` (the plays it was marked after), or null.
export function loadRow(board) {
  try {
    const row = JSON.parse(localStorage.getItem(ROW_KEY));
    const fits = row && typeof row.word === 'string' && [...row.word].length <= 5 && typeof row.typed === 'boolean' &&
      Array.isArray(row.marks) && row.marks.length === 5 && row.marks.every((m) => [0, 1, 2].includes(m)) &&
      JSON.stringify(row.board) === JSON.stringify(board);
    return fits ? row : null;
  } catch {
    return null;
  }
}

// Small settings of their own: read before the game (the theme, before the first paint) and
// kept whatever becomes of it (the statistics).
export function loadSetting(key, fallback) {
  try {
    const value = JSON.parse(localStorage.getItem(key));
    return value === null ? fallback : value;
  } catch {
    return fallback;
  }
}

export function saveSetting(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    return false;
  }
}
