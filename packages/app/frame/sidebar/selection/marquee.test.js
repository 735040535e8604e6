import { describe, expect, it } from 'vitest';
import { MARQUEE_THRESHOLD_PX, marqueeRect, marqueeSelection, marqueeStarted, rectsOverlap } from './marquee.js';

const start = { x: 10, y: 10 };
const row = (key, top) => ({ key, rect: { left: 0, top, width: 200, height: 20 } });

describe('marquee', () => {
  it.each([
    [{ x: 13, y: 10 }, false],
    [{ x: 12, y: 12 }, false],
    [{ x: 14, y: 10 }, true],
    [{ x: 10, y: 15 }, true],
  ])('starts only once the pointer is %o away by 4 px or more: %s', (point, started) => {
    expect(MARQUEE_THRESHOLD_PX).toBe(4);
    expect(marqueeStarted(start, point)).toBe(started);
  });

  it('spans the two points whichever way the pointer went', () => {
    expect(marqueeRect({ x: 50, y: 40 }, { x: 20, y: 70 })).toEqual({ left: 20, top: 40, width: 30, height: 30 });
  });

  it('overlaps strictly: rectangles that only touch do not', () => {
    const a = { left: 0, top: 0, width: 10, height: 10 };
    expect(rectsOverlap(a, { left: 9, top: 9, width: 5, height: 5 })).toBe(true);
    expect(rectsOverlap(a, { left: 10, top: 0, width: 5, height: 5 })).toBe(false);
    expect(rectsOverlap(a, { left: 0, top: 10, width: 5, height: 5 })).toBe(false);
  });

  it('selects the base plus every row the rectangle overlaps', () => {
    const rows = [row('n:1', 0), row('n:2', 20), row('n:3', 40)];
    const rect = marqueeRect({ x: 5, y: 25 }, { x: 30, y: 45 });
    expect([...marqueeSelection(new Set(['f:9']), rows, rect)]).toEqual(['f:9', 'n:2', 'n:3']);
    expect([...marqueeSelection(new Set(), rows, marqueeRect({ x: 5, y: 20 }, { x: 30, y: 40 }))]).toEqual(['n:2']);
  });
});
