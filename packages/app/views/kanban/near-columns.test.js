import { describe, expect, it } from 'vitest';
import { columnsNear } from './near-columns.js';

const box = (left, width) => ({ left, right: left + width, top: 0, bottom: 100, width, height: 100 });

/** A row seen from x = 100 to 400, holding columns of 100 px at the given left edges. */
function row(lefts) {
  const wraps = lefts.map((left) => ({ getBoundingClientRect: () => box(left, 100) }));
  return {
    getBoundingClientRect: () => box(100, 300),
    querySelectorAll: (selector) => {
      expect(selector).toBe(':scope > .kanban-col-wrap');
      return wraps;
    },
  };
}

describe('the columns near the board view', () => {
  it.each([
    ['all in view', [100, 200, 300], 50, { first: 0, last: 2 }],
    ['the ones past the margin on either side left out', [-200, -40, 150, 420, 460], 50, { first: 1, last: 3 }],
    ['a column touching the margin kept', [-50, 450], 50, { first: 0, last: 1 }],
    ['scrolled far to the right', [-900, -800, -700, 120, 220], 0, { first: 3, last: 4 }],
    ['none near', [1000, 1100], 50, { first: 0, last: -1 }],
    ['no column', [], 50, { first: 0, last: -1 }],
  ])('%s', (_, lefts, margin, expected) => {
    expect(columnsNear(row(lefts), margin)).toEqual(expected);
  });
});
