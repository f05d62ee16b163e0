// The panel of the best guesses now: the recommended word and the engine's next best, each
// with the candidates it leaves on average and at worst and its expected tries (the
// review's own figures), and the parts the recommended word splits the candidates into.
// The engine works them out only while the panel is open: it plays each word out to the
// end, which at a first try takes a few seconds (once: the session keeps the opening's);
// over more than 5,000 candidates it gives no tries (null), only what each word leaves.
import { cell } from './review.js';

const $ = (id) => document.getElementById(id);

// The parts the line names, as the console's `best` does.
const PARTS_SHOWN = 24;

let shownFor = '';  // the game the panel shows, as gameKey gives it
let asked = '';     // the game whose figures are being worked out

// The game as the page shows it: its board, its mode and list, the words refused.
function gameKey(page) {
  const state = page.state;
  return state ? JSON.stringify([page.hard, page.language, page.list && page.list.name, state.board,
    state.recommendation, state.refused, state.gamesSolved]) : '';
}

function tableRow(row) {
  const tr = document.createElement('tr');
  if (row.recommended) tr.className = 'recommended';
  tr.append(cell(row.word + (row.candidate ? '*' : ''), 'word'), cell(Number(row.left).toFixed(1)),
    cell(String(row.worst)), cell(row.tries === null ? '–' : Number(row.tries).toFixed(3)));
  return tr;
}

function partsLine(best) {
  const parts = best.parts;
  const count = best.candidates;
  const sizes = parts.slice(0, PARTS_SHOWN).join(' ');
  const more = parts.length > PARTS_SHOWN ? ` and ${parts.length - PARTS_SHOWN} smaller` : '';
  return `${best.rows[0].word} splits the ${count} ${count === 1 ? 'candidate' : 'candidates'} into ` +
    `${parts.length} ${parts.length === 1 ? 'part' : 'parts'}: ${sizes}${more}`;
}

// `best`: the engine's answer (glimra_alternatives), or { error }.
function draw(best) {
  const body = $('alternatives-table').tBodies[0];
  const rows = best.error ? [] : best.rows;
  body.replaceChildren(...rows.map(tableRow));
  $('alternatives-table').hidden = rows.length === 0;
  $('alternatives-parts').textContent = rows.length ? partsLine(best) : '';
  $('alternatives-secret').hidden = !rows.some((r) => r.candidate);
  $('alternatives-untried').hidden = !rows.some((r) => r.tries === null);
  if (best.error) $('alternatives-status').textContent = best.error.trim();
  else if (!rows.length) $('alternatives-status').textContent = best.text.trim();
  else $('alternatives-status').textContent = `For try ${best.try}, ${best.candidates.toLocaleString('en')} ` +
    `${best.candidates === 1 ? 'candidate' : 'candidates'}; the recommended word first:`;
}

// Brings the panel up to the game `page` shows, when it is open and shows another.
export async function followAlternatives(engine, page) {
  const key = gameKey(page);
  if (!$('alternatives-panel').open || !key || key === shownFor || key === asked) return;
  asked = key;
  $('alternatives-status').textContent = 'Working out the best guesses…';
  let best;
  try {
    best = await engine.call('alternatives');
  } catch (error) {
    best = { error: `Error: ${error.message}` };
  }
  if (asked !== key) return;  // the game moved on meanwhile: its own answer follows
  asked = '';
  shownFor = key;
  draw(best);
  followAlternatives(engine, page);  // a change made while the engine worked
}

// The panel follows the game once opened; closed, it asks nothing.
export function wireAlternatives(engine, page) {
  $('alternatives-panel').addEventListener('toggle', () => followAlternatives(engine(), page));
}
