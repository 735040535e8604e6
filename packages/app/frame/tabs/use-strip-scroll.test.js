import { describe, expect, it } from 'vitest';
import { revealInStrip } from './use-strip-scroll.js';

// A strip showing [100, 400) of the window, its items laid out by their window coordinates.
function strip(items, scrollLeft = 500) {
  const rect = (left, right) => () => ({ left, right });
  const elements = items.map(([left, right]) => ({ getBoundingClientRect: rect(left, right) }));
  elements.forEach((el, i) => {
    el.nextElementSibling = elements[i + 1] ?? null;
  });
  return { scrollLeft, getBoundingClientRect: rect(100, 400), elements };
}

describe('revealInStrip', () => {
  it.each([
    ['an item already inside stays put', [[150, 300]], 0, false, 500],
    ['an item cut at the left edge comes in by the hidden part', [[60, 200]], 0, false, 460],
    ['an item past the right edge comes in by the hidden part', [[350, 480]], 0, false, 580],
    ['an item wider than the strip shows its start', [[350, 900]], 0, false, 750],
    ['the last item brings the button after it along', [[250, 380], [384, 410]], 0, true, 510],
    ['the button after it never pushes the item out at the left', [[120, 390], [394, 440]], 0, true, 520],
  ])('%s', (_, items, index, withNext, expected) => {
    const s = strip(items);
    revealInStrip(s, s.elements[index], withNext);
    expect(s.scrollLeft).toBe(expected);
  });
});
