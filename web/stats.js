// The player's statistics across games, kept in the browser: each game won, its tries and
// its mode. A game of more than six tries is one the real game would have lost: it counts
// in the games and the average, and ends the streak.
import { loadSetting, saveSetting } from './storage.js';

const KEY = 'glimra-stats';
const LIMIT = 6;
// The oldest results go first past this many; the figures are of the games kept.
const KEPT = 5000;

const valid = (r) => r && Number.isInteger(r.tries) && r.tries > 0 && typeof r.hard === 'boolean';

function results() {
  const kept = loadSetting(KEY, []);
  return Array.isArray(kept) ? kept.filter(valid) : [];
}

export function recordWin(tries, hard) {
  const all = [...results(), { tries, hard }].slice(-KEPT);
  saveSetting(KEY, all);
}

// A win taken back by undo is no longer a game played.
export function dropLastWin() {
  saveSetting(KEY, results().slice(0, -1));
}

export function resetStats() {
  saveSetting(KEY, []);
}

// { games, average, distribution (1 to 6, then more), streak, best }
export function statistics() {
  const all = results();
  const distribution = Array.from({ length: LIMIT + 1 }, () => 0);
  let streak = 0;
  let best = 0;
  for (const { tries } of all) {
    distribution[Math.min(tries, LIMIT + 1) - 1] += 1;
    streak = tries <= LIMIT ? streak + 1 : 0;
    best = Math.max(best, streak);
  }
  const total = all.reduce((sum, r) => sum + r.tries, 0);
  return { games: all.length, average: all.length ? total / all.length : 0, distribution, streak, best };
}

export function drawStats(element) {
  const { games, average, distribution, streak, best } = statistics();
  const most = Math.max(...distribution, 1);
  const figures = document.createElement('p');
  figures.textContent = games
    ? `${games} ${games === 1 ? 'game' : 'games'}, ${average.toFixed(2)} tries on average; streak ${streak} (best ${best}).`
    : 'No game won yet in this browser.';
  const bars = distribution.map((count, k) => {
    const row = document.createElement('div');
    row.className = 'stat-row';
    const label = document.createElement('span');
    label.textContent = k < LIMIT ? String(k + 1) : `${LIMIT + 1}+`;
    const bar = document.createElement('span');
    bar.className = 'stat-bar';
    bar.style.width = `${Math.max(8, (100 * count) / most)}%`;
    bar.textContent = String(count);
    row.dataset.tries = label.textContent;
    row.append(label, bar);
    return row;
  });
  element.replaceChildren(figures, ...bars);
}
