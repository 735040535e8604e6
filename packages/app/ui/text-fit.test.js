import { describe, expect, it } from 'vitest';
import { fitsOnOneLine, oneLineClass } from './text-fit.js';

describe('fitsOnOneLine', () => {
  it.each([
    // [text, font px, width px, fits]
    ['', 10, 0, true],
    ['urgent', 10.5, 126, true],
    ['À faire', 14, 120, true],
    ['Une étiquette bien trop longue', 10.5, 126, false],
    // Ten small letters at 0.75 em: exactly 75 px.
    ['aaaaaaaaaa', 10, 75, true],
    ['aaaaaaaaaa', 10, 74.9, false],
    // A pair of surrogates is one character (1.5 em), not two.
    ['😀', 10, 15, true],
    ['😀😀', 10, 29, false],
    [null, 10, 100, false],
    [42, 10, 100, false],
  ])('%j at %s px in %s px: %s', (text, font, width, fits) => {
    expect(fitsOnOneLine(text, font, width)).toBe(fits);
  });

  it('adds "fits-line" to the class names only when the text fits', () => {
    expect(oneLineClass('kanban-label kanban-attr', 'bug', 10.5, 126)).toBe('kanban-label kanban-attr fits-line');
    expect(oneLineClass('barchart-label', 'x'.repeat(40), 12, 90)).toBe('barchart-label');
  });
});
