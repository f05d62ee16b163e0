// The review panel: the console's table of the game word by word, its totals, and a chart
// of the candidates left after each word (on a log scale: 4,667 and 1 in one picture).
const $ = (id) => document.getElementById(id);
const SVG = 'http://www.w3.org/2000/svg';

const fixed = (value, decimals) => Number(value).toFixed(decimals);
const signed = (value) => (Number(value) === 0 ? '0.000' : (value > 0 ? '+' : '-') + Math.abs(value).toFixed(3));

// A cell of a table, its text and class.
export function cell(text, className) {
  const td = document.createElement('td');
  td.textContent = text;
  if (className) td.className = className;
  return td;
}

function tableRow(row) {
  const tr = document.createElement('tr');
  tr.append(cell(String(row.try)), cell(row.candidates.toLocaleString('en')),
    cell(row.played + (row.outside ? '*' : ''), 'word'), cell(fixed(row.playedLeft, 1)), cell(String(row.left)),
    cell(fixed(row.playedTries, 3)));
  if (!row.recommended) {
    tr.append(cell('(none)', 'word'), cell(''), cell(''), cell(''));
  } else {
    tr.append(cell(row.recommended, 'word'), cell(fixed(row.recommendedLeft, 1)),
      cell(fixed(row.recommendedTries, 3)), cell(signed(row.cost)));
  }
  return tr;
}

function svg(name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

function drawChart(rows) {
  const chart = $('review-chart');
  const width = 320;
  const height = 150;
  const top = 16;
  const bottom = 20;
  const counts = [rows.length ? rows[0].candidates : 0, ...rows.map((r) => r.left)];
  const most = Math.log10(Math.max(...counts, 1) + 1);
  const step = width / Math.max(counts.length, 1);
  chart.setAttribute('viewBox', `0 0 ${width} ${height}`);
  const parts = [svg('line', { x1: 0, y1: height - bottom, x2: width, y2: height - bottom })];
  counts.forEach((count, k) => {
    const h = most > 0 ? ((height - top - bottom) * Math.log10(count + 1)) / most : 0;
    const x = k * step + step * 0.2;
    const y = height - bottom - h;
    parts.push(svg('rect', { class: 'bar', x, y, width: step * 0.6, height: h }));
    parts.push(svg('text', { x: x + step * 0.3, y: y - 3, 'text-anchor': 'middle' }, count.toLocaleString('en')));
    parts.push(svg('text', { x: x + step * 0.3, y: height - 5, 'text-anchor': 'middle' }, k === 0 ? 'start' : `after ${k}`));
  });
  chart.replaceChildren(...parts);
  $('review-chart-caption').textContent = counts.length > 1
    ? `Candidates left after each word: ${counts.map((c) => c.toLocaleString('en')).join(', ')}`
    : 'Candidates left after each word';
}

// `review`: the engine's review (glimra_review), or { error } when it could not be made.
export function drawReview(review) {
  const body = $('review-table').tBodies[0];
  if (review.error || review.rows.length === 0) {
    $('review-title').textContent = review.error ? review.error.trim() : 'No word has been played in this game yet.';
    body.replaceChildren();
    $('review-summary').textContent = '';
    drawChart([]);
    return;
  }
  const count = review.rows.length;
  $('review-title').textContent = review.won
    ? `The game won in ${count} ${count === 1 ? 'try' : 'tries'}:`
    : `The game so far, ${count} ${count === 1 ? 'word' : 'words'} played:`;
  const total = document.createElement('tr');
  total.className = 'total';
  total.append(cell('Total'), ...Array.from({ length: 8 }, () => cell('')), cell(signed(review.cost)));
  body.replaceChildren(...review.rows.map(tableRow), total);
  // The session's closing lines: what the choices cost, and the luck of the marks.
  $('review-summary').textContent = review.summary.trimEnd().split('\n').join(' ');
  drawChart(review.rows);
}
