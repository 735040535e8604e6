import { describe, expect, it } from 'vitest';
import { noteRecencyWeight, rankPaletteItems } from './palette-ranking.js';

const DAY = 86_400_000;
const NOW = 100 * DAY;

describe('noteRecencyWeight', () => {
  it.each([
    ['any query', 'a', NOW - 30 * DAY, 1],
    ['a query of blanks', '  ', NOW - 30 * DAY, 1],
    ['changed just now', '', NOW, 1],
    ['a day ago', '', NOW - DAY, 0.75],
    ['a week ago', '', NOW - 7 * DAY, 0.5625],
    ['half a day ahead', '', NOW + DAY / 2, 1],
    ['a day ahead', '', NOW + DAY, 1],
  ])('%s', (_, query, updatedAt, expected) => {
    expect(noteRecencyWeight(query, updatedAt, NOW)).toBeCloseTo(expected, 12);
  });

  it('stays under 1 for any note changed in the past', () => {
    expect(noteRecencyWeight('', NOW - 1, NOW)).toBeLessThan(1);
  });
});

describe('rankPaletteItems', () => {
  it('drops scores of 0 or less, sorts best first, keeps given order on ties and shows 14', () => {
    const items = [
      { key: 'note:a', score: 2 },
      { key: 'note:b', score: 0 },
      { key: 'note:c', score: 5 },
      { key: 'cmd:x', score: 2 },
      { key: 'cmd:y', score: -1 },
    ];
    expect(rankPaletteItems(items).map((i) => i.key)).toEqual(['note:c', 'note:a', 'cmd:x']);
    const many = Array.from({ length: 20 }, (_, i) => ({ key: `cmd:${i}`, score: 1 }));
    expect(rankPaletteItems(many).map((i) => i.key)).toEqual(many.slice(0, 14).map((i) => i.key));
  });
});
