// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { GROUP_LENGTH, TEXT_PIECE, partsOutside, splitLongText, textPieces } from './pdf-pieces.js';

const words = (count) => Array.from({ length: count }, (_, i) => `mot${i}`).join(' ');

describe('textPieces', () => {
  it.each([
    ['a short text stays whole', 'un deux trois', ['un deux trois']],
    ['ordinary words are cut after a blank', words(30), null],
    ['one long word is cut every piece length', 'W'.repeat(200), ['W'.repeat(64), 'W'.repeat(64), 'W'.repeat(64), 'W'.repeat(8)]],
    ['a cut never splits a surrogate pair', `${'a'.repeat(63)}😀${'b'.repeat(70)}`, null],
    ['a cut never parts a letter from its mark', `${'a'.repeat(63)}e\u0301${'b'.repeat(70)}`, null],
  ])('%s', (_name, text, expected) => {
    const pieces = textPieces(text);
    expect(pieces.join('')).toBe(text);
    if (expected) expect(pieces).toEqual(expected);
    for (const piece of pieces) expect(piece.length).toBeLessThanOrEqual(TEXT_PIECE);
    for (const piece of pieces.slice(0, -1)) {
      const last = piece.charCodeAt(piece.length - 1);
      expect(last >= 0xd800 && last <= 0xdbff, 'no lone high surrogate at an end').toBe(false);
    }
    if (/ /.test(text) && text.length > TEXT_PIECE) for (const piece of pieces.slice(0, -1)) expect(piece.endsWith(' ')).toBe(true);
    if (text.includes('\u0301')) expect(pieces.some((piece) => piece.startsWith('\u0301'))).toBe(false);
  });

  it('bounds a run of marks without a letter to cut', () => {
    const pieces = textPieces(`a${'\u0301'.repeat(500)}`);
    expect(pieces.join('')).toBe(`a${'\u0301'.repeat(500)}`);
    for (const piece of pieces) expect(piece.length).toBeLessThanOrEqual(TEXT_PIECE);
  });
});

describe('splitLongText', () => {
  function doc(html) {
    const root = document.createElement('div');
    root.innerHTML = html;
    return root;
  }
  const textNodes = (root) => {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    const nodes = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
    return nodes;
  };

  it('cuts long text into short nodes, grouped in spans when long, with the same text and elements', () => {
    const long = 'W'.repeat(5000);
    const root = doc(`<p>court</p><p><strong>${long}</strong> et ${words(40)}</p>`);
    const runs = splitLongText(root);
    expect(root.textContent).toBe(`court${long} et ${words(40)}`);
    for (const node of textNodes(root)) expect(node.data.length).toBeLessThanOrEqual(TEXT_PIECE);
    const groups = root.querySelectorAll('strong > span');
    expect(groups.length).toBe(Math.ceil(5000 / GROUP_LENGTH));
    for (const group of groups) expect(group.textContent.length).toBeLessThanOrEqual(GROUP_LENGTH + TEXT_PIECE);
    // The words' paragraph holds fewer characters than a group: plain text nodes, no span.
    expect(root.querySelectorAll('p > span')).toHaveLength(0);
    expect(runs.map((node) => node.data).join('')).toBe(long);
  });

  it('leaves text that spans would break alone', () => {
    const long = 'W'.repeat(3000);
    const root = doc(`<svg><text>${long}</text></svg><style>.a{}${' '.repeat(3000)}</style>`);
    splitLongText(root);
    expect(root.querySelector('text').childNodes).toHaveLength(1);
    expect(root.querySelector('style').childNodes).toHaveLength(1);
  });
});

describe('partsOutside', () => {
  const part = (id, top, bottom, children = []) => ({ id, top, bottom, children });
  const parts = [
    part(0, 0, 100),
    part(1, 100, 5000, [part(2, 100, 900), part(3, 900, 3000, [part(4, 900, 1500), part(5, 1500, 3000)]), part(6, 3000, 5000)]),
    part(7, Infinity, -Infinity),
    part(8, 5000, 6000),
  ];

  it.each([
    ['the first band hides what lies below it', 0, 1000, [5, 6, 8]],
    ['a middle band hides what lies wholly above and below, looking into what crosses it', 1600, 2500, [0, 2, 4, 6, 8]],
    ['the last band hides what lies above it', 5000, 6000, [0, 2, 3]],
  ])('%s', (_name, top, bottom, hidden) => {
    expect(partsOutside(parts, top, bottom).sort((a, b) => a - b)).toEqual(hidden);
  });
});
