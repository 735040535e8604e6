/** Ranking of the command palette's rows: recency weight of notes, order and cut of the list. */

export const PALETTE_MAX_ROWS = 14;
const DAY_MS = 86_400_000;

/**
 * A note's weight in the palette: 1 for any non-empty query (blanks count); for the empty query
 * 0.5 plus a recency share of at most 0.5 (a day old weighs 0.75, a week old 0.5625).
 */
export function noteRecencyWeight(query, updatedAt, now) {
  if (query !== '') return 1;
  const age = now - updatedAt;
  const recency = age === 0 ? 0.5 : 0.5 / (1 + age / DAY_MS);
  return 0.5 + Math.min(0.5, recency);
}

/** The rows to show: score above 0, best first, equal scores in their given order, at most 14. */
export function rankPaletteItems(items) {
  return items.filter((item) => item.score > 0).sort((a, b) => b.score - a.score).slice(0, PALETTE_MAX_ROWS);
}
