import { describe, expect, it } from 'vitest';
import { nearRange } from './near-columns.js';

/** A row seen 300 px wide, holding columns of 100 px with a gap of 10 px after a padding of 16 px. */
const row = (scrollLeft) => ({ scrollLeft, width: 300, pitch: 110, columnWidth: 100, padding: 16 });

describe('the columns near the board view', () => {
  it.each([
    ['at the start, all in view', 0, 3, 50, { first: 0, last: 2 }],
    ['at the start, the ones past the margin on the right left out', 0, 10, 50, { first: 0, last: 3 }],
    // Column 4 starts at 16 + 440 = 456 px, 6 px past the view and its margin (0 + 300 + 150).
    ['a column just past the margin left out', 0, 10, 150, { first: 0, last: 3 }],
    // Column 1 ends at 16 + 110 + 100 = 226 px, just what the view less its margin leaves (376 - 150).
    ['a column touching the margin kept', 376, 10, 150, { first: 1, last: 7 }],
    ['scrolled to the middle', 1100, 20, 0, { first: 9, last: 12 }],
    ['scrolled past the end', 5000, 10, 50, { first: 9, last: 9 }],
    ['no column', 0, 0, 50, { first: 0, last: -1 }],
  ])('%s', (_, scrollLeft, count, margin, expected) => {
    expect(nearRange(row(scrollLeft), count, margin)).toEqual(expected);
  });
});
