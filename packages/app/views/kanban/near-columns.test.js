// @vitest-environment jsdom
import { createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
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

describe('the columns of a board put in the page anew', () => {
  // Elements lay out at the width their `data-width` gives (jsdom lays out nothing).
  const laidOut = { get() { return Number(this.dataset?.width ?? 0); }, configurable: true };
  beforeEach(() => {
    vi.resetModules();
    for (const size of ['clientWidth', 'offsetWidth']) Object.defineProperty(HTMLElement.prototype, size, laidOut);
  });
  afterEach(() => {
    for (const size of ['clientWidth', 'offsetWidth']) delete HTMLElement.prototype[size];
    vi.unstubAllGlobals();
  });

  /** Mounts a row 946 px wide of 50 columns 280 px wide; resolves with the range of its first render. */
  async function firstRenderRange(useNearColumns) {
    let first = null;
    function Row() {
      const { ref, range } = useNearColumns(50);
      first ??= range;
      return h('div', { ref, 'data-width': 946, style: { columnGap: '14px', paddingLeft: '16px' } }, [
        h('div', { key: 'c', className: 'kanban-col-wrap' }, h('section', { className: 'kanban-column', 'data-width': 280 })),
      ]);
    }
    mountForTest(h(Row)).unmount();
    return first;
  }

  it.each([
    // The guess takes the window's 1280 px for the row: one column more than the row shows.
    ['shown again in a window as wide, it starts with the columns its row showed', 1280, { first: 0, last: 3 }],
    ['in a window of another width, it starts with the guess from the window', 1600, { first: 0, last: 5 }],
  ])('%s', async (_, widthAgain, expected) => {
    const { useNearColumns } = await import('./near-columns.js');
    vi.stubGlobal('innerWidth', 1280);
    expect(await firstRenderRange(useNearColumns)).toEqual({ first: 0, last: 4 });
    vi.stubGlobal('innerWidth', widthAgain);
    expect(await firstRenderRange(useNearColumns)).toEqual(expected);
  });
});
