// The board's drawing: the rows played, the row being marked, the rows to come, and the
// on-screen keyboard. The page owns what they show; this file only puts it on screen.
const ROWS = 6;

// A tile's mark by its number (0, 1, 2: what a click adds), the name the tiles carry in
// data-mark, and the letter the session reads in a row's marks.
export const MARKS = ['grey', 'yellow', 'green'];
export const MARK_LETTERS = ['.', 'y', 'g'];

// The marks by the game's own names, with what each means, for a screen reader.
const MARK_NAMES = { grey: 'grey (no further copy)', yellow: 'yellow (elsewhere)', green: 'green (right place)', none: 'no mark' };

function tileLabel(row, place, letter, mark, current) {
  const name = letter ? letter.toUpperCase() : 'empty';
  const base = `Try ${row + 1}, letter ${place + 1}: ${name}, ${MARK_NAMES[mark]}`;
  return current ? `${base}. Press to change the colour` : base;
}

function pastRow(row, word, marks, won) {
  const div = document.createElement('div');
  div.className = won ? 'row won' : 'row';
  div.setAttribute('role', 'group');
  div.setAttribute('aria-label', `Try ${row + 1}: ${word}, marks ${marks}`);
  const letters = [...word];  // a tile a code point, whatever the alphabet
  for (let k = 0; k < 5; ++k) {
    const tile = document.createElement('div');
    const mark = MARKS[MARK_LETTERS.indexOf(marks[k])];
    tile.className = 'tile';
    tile.dataset.mark = mark;
    tile.textContent = letters[k] || '';
    tile.setAttribute('role', 'img');
    tile.setAttribute('aria-label', tileLabel(row, k, letters[k], mark, false));
    div.append(tile);
  }
  return div;
}

function emptyRow(row) {
  const div = document.createElement('div');
  div.className = 'row';
  div.setAttribute('aria-label', `Try ${row + 1}: not played`);
  for (let k = 0; k < 5; ++k) {
    const tile = document.createElement('div');
    tile.className = 'tile';
    tile.dataset.mark = 'none';
    tile.setAttribute('aria-hidden', 'true');
    div.append(tile);
  }
  return div;
}

export class BoardView {
  // `element`: the board; `errorBox`: kept just below the row that caused an error;
  // `on`: { click(place), key(event, place), focus(place) } for the tiles being marked.
  constructor(element, errorBox, on) {
    this.element = element;
    this.errorBox = errorBox;
    this.on = on;
    this.drawn = '';  // the plays the rows were last built for
  }

  currentRow(row) {
    const div = document.createElement('div');
    div.className = 'row current';
    div.id = 'current-row';
    div.dataset.row = String(row);
    div.setAttribute('role', 'group');
    div.setAttribute('aria-label', `Try ${row + 1}, to mark`);
    for (let k = 0; k < 5; ++k) {
      const tile = document.createElement('button');
      tile.type = 'button';
      tile.className = 'tile';
      tile.dataset.place = String(k);
      tile.addEventListener('click', () => this.on.click(k));
      tile.addEventListener('keydown', (event) => this.on.key(event, k));
      tile.addEventListener('focus', () => this.on.focus(k));
      div.append(tile);
    }
    return div;
  }

  // `plays`: [word, marks] of the rows played; `won`: the last is a win and no row is
  // being marked; `marking`: { word, marks, focus } of the row being marked, or null.
  draw(plays, won, marking) {
    const key = JSON.stringify([plays, won, Boolean(marking)]);
    if (key !== this.drawn) {
      this.drawn = key;
      const rows = plays.map(([word, marks], row) => pastRow(row, word, marks, won && row === plays.length - 1));
      if (!won && marking) rows.push(this.currentRow(plays.length));
      while (rows.length < ROWS) rows.push(emptyRow(rows.length));
      this.element.replaceChildren(...rows);
    }
    const current = this.element.querySelector('#current-row');
    if (!current || won || !marking) {
      if (!this.element.contains(this.errorBox)) this.element.append(this.errorBox);
      return;
    }
    if (current.nextElementSibling !== this.errorBox) current.after(this.errorBox);
    // Laid over the rows below (above, on the last row): the board does not move.
    this.errorBox.classList.toggle('above', !current.nextElementSibling || Number(current.dataset.row) === ROWS - 1);
    this.errorBox.style.setProperty('--row-top', `${current.offsetTop}px`);
    this.errorBox.style.setProperty('--row-bottom', `${current.offsetTop + current.offsetHeight}px`);
    this.paint(current, marking);
    const focused = current.children[marking.focus];
    if (focused && document.activeElement !== focused) focused.focus();
  }

  // The row being marked shows the word and the marks so far; its tiles are updated in
  // place, so that focus and a pointer on them stay where they are.
  paint(div, { word, marks }) {
    const row = Number(div.dataset.row);
    const letters = [...word];
    [...div.children].forEach((tile, k) => {
      const letter = letters[k] || '';
      const mark = letter ? MARKS[marks[k]] : 'none';
      tile.dataset.mark = mark;
      tile.textContent = letter;
      tile.setAttribute('aria-label', tileLabel(row, k, letter, mark, true));
    });
  }
}

// The on-screen keyboard: `rows` are the language's letter keys, row by row (Enter and
// Backspace go either side of the last); `on` is { type(letter), submit(), remove() }.
export const ENGLISH_KEYS = ['qwertyuiop', 'asdfghjkl', 'zxcvbnm'];

function key(text, label, action, wide) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = wide ? 'key wide' : 'key';
  button.textContent = text;
  button.setAttribute('aria-label', label);
  button.addEventListener('click', action);
  return button;
}

export function buildKeyboard(keyboard, rows, on) {
  const built = rows.map((keys, k) => {
    const row = document.createElement('div');
    row.className = 'key-row';
    const last = k === rows.length - 1;
    if (last) row.append(key('Enter', 'Submit the row', on.submit, true));
    for (const letter of keys) {
      const button = key(letter, `Type ${letter.toUpperCase()}`, () => on.type(letter), false);
      button.dataset.letter = letter;
      row.append(button);
    }
    if (last) row.append(key('⌫', 'Delete a letter', on.remove, true));
    return row;
  });
  keyboard.replaceChildren(...built);
}

// What the rows played tell of each letter: green once it was seen in place, else yellow
// once seen elsewhere, else grey once seen not in the word.
function knownLetters(plays) {
  const known = new Map();
  for (const [word, marks] of plays) {
    [...word].forEach((letter, k) => {
      const mark = MARK_LETTERS.indexOf(marks[k]);
      if (mark > (known.has(letter) ? known.get(letter) : -1)) known.set(letter, mark);
    });
  }
  return known;
}

// The on-screen keys coloured by what the rows played tell of their letters.
export function colourKeys(keyboard, plays) {
  const known = knownLetters(plays);
  for (const button of keyboard.querySelectorAll('.key[data-letter]')) {
    const mark = known.get(button.dataset.letter);
    if (mark === undefined) delete button.dataset.mark;
    else button.dataset.mark = MARKS[mark];
    if (mark === undefined) button.removeAttribute('aria-description');
    else button.setAttribute('aria-description', MARK_NAMES[MARKS[mark]]);
  }
}

// A game won, as text to share: coloured squares a row, no letters, with the tries and the mode.
const SQUARES = { '.': '\u2B1B', y: '\u{1F7E8}', g: '\u{1F7E9}' };
const CONTRAST_SQUARES = { '.': '\u2B1B', y: '\u{1F7E6}', g: '\u{1F7E7}' };

export function shareText(plays, hard, contrast) {
  const squares = contrast ? CONTRAST_SQUARES : SQUARES;
  const rows = plays.map(([, marks]) => [...marks].map((m) => squares[m]).join(''));
  return `Glimra ${plays.length}/${ROWS}${hard ? ' (hard mode)' : ' (normal mode)'}\n\n${rows.join('\n')}`;
}
