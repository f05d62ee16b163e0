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
    localStorage.setItem(KEY, JSON.stringify({ ...data, list: null, board: game.list ? [] : game.board }));
    return game.list ? `${game.list.name} is too large to keep in this browser: after a reload the page plays on the shipped dictionary.` : '';
  } catch {
    return 'This browser would not keep the game: a reload starts afresh.';
  }
}
