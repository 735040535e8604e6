import { describe, expect, it } from 'vitest';
import { contentHash, contentHashInSlices } from './hash.js';
import { SLICE_UNITS } from './slices.js';
import { normalizeLineEndsInPieces } from './texts.js';
import { normalizeLineEnds } from '../document/line-ends.js';
import { findHeadUp, isMirrorPath, mirrorPathKey, noteFileName, sanitizeFileName } from './paths.js';

describe('sanitizeFileName', () => {
  it.each([
    ['Compte rendu: 3/4', 'Compte rendu- 3-4'],
    ['a\\b*c?d"e<f>g|h', 'a-b-c-d-e-f-g-h'],
    ['  deux   blancs\tet\nligne  ', 'deux blancs et ligne'],
    ['', 'note'],
    ['   ', 'note'],
    ['.', '-'],
    ['..', '--'],
    ['...', '---'],
    ['.cache', '.cache'],
    ['a\u0000b\u001fc\u007fd\u009fe', 'a-b-c-d-e'],
  ])('%j -> %j', (name, safe) => expect(sanitizeFileName(name)).toBe(safe));

  it('cuts a long name to whole characters within the byte limit', () => {
    expect(sanitizeFileName('x'.repeat(300))).toBe('x'.repeat(255));
    expect(sanitizeFileName('😀'.repeat(70))).toBe('😀'.repeat(63));
    expect(sanitizeFileName(`${'a'.repeat(254)} b`)).toBe('a'.repeat(254));
  });

  it('keeps room for the number and the extension of a note file', () => {
    const name = noteFileName('é'.repeat(200), ' (12)');
    expect(Buffer.byteLength(name)).toBeLessThanOrEqual(255);
    expect(name.endsWith('é (12).md')).toBe(true);
  });
});

describe('mirrorPathKey', () => {
  it('matches names that differ in letter case or Unicode form only', () => {
    expect(mirrorPathKey('OrvanneNotes/E\u0301te\u0301/IDÉE.MD')).toBe(mirrorPathKey('orvannenotes/été/idée.md'));
  });
});

describe('findHeadUp', () => {
  it.each([
    'OrvanneNotes/a/b/c.md',
    'OrvanneNotes/E\u0301te\u0301/ΟΔΟΣ/ΣΑ.md',
    'OrvanneNotes/İstanbul/ÀB\u0327/x',
    'OrvanneNotes/ΣΣ./ς/Σ',
  ])('gives each head of %j from the bottom up with the key it has alone', (path) => {
    const heads = [];
    findHeadUp(path, (head, key) => void heads.push([head, key]));
    const segments = path.split('/');
    const expected = segments.slice(1).map((_, i) => segments.slice(0, segments.length - i).join('/'));
    expect(heads).toEqual(expected.map((head) => [head, mirrorPathKey(head)]));
  });

  it('stops where the visit says and never visits the root alone', () => {
    const heads = [];
    expect(findHeadUp('OrvanneNotes/a/b', (head) => heads.push(head) === 2)).toBe(true);
    expect(heads).toEqual(['OrvanneNotes/a/b', 'OrvanneNotes/a']);
    expect(findHeadUp('OrvanneNotes', () => true)).toBe(false);
  });
});

describe('isMirrorPath', () => {
  it.each([
    ['OrvanneNotes', true],
    ['OrvanneNotes/a/b.md', true],
    ['OrvanneNotes/.cache/x', true],
    ['OrvanneNotes/../x', false],
    ['OrvanneNotes/a/./b', false],
    ['OrvanneNotes//b', false],
    ['OrvanneNotes/', false],
    ['/OrvanneNotes/a', false],
    ['Autre/a.md', false],
    ['OrvanneNotesX/a.md', false],
    ['OrvanneNotes/a\u0000b', false],
    [null, false],
  ])('%j -> %s', (path, inside) => expect(isMirrorPath(path)).toBe(inside));
});

describe('contentHash', () => {
  it.each([
    ['', '5381:0'],
    ['abc', '193485963:3'],
    ['é😀', `${((((5381 * 33 + 0xe9) >>> 0) * 33 + 0xd83d) * 33 + 0xde00) % 2 ** 32}:3`],
  ])('%j -> %s', (text, hash) => expect(contentHash(text)).toBe(hash));

  it('wraps to 32 bits on long texts', () => {
    const [h, length] = contentHash('x'.repeat(10_000)).split(':');
    expect(Number(h)).toBeLessThan(2 ** 32);
    expect(length).toBe('10000');
  });
});

describe('long texts a slice at a time', () => {
  const cut = SLICE_UNITS;
  it.each([
    ['empty', ''],
    ['short', 'a\r\nb\rc'],
    ['exactly one slice', 'x'.repeat(cut)],
    ['"\\r\\n" across the cut', `${'x'.repeat(cut - 1)}\r\n${'y'.repeat(cut)}`],
    ['a lone "\\r" at the cut', `${'x'.repeat(cut - 1)}\r${'y'.repeat(10)}`],
    ['"\\r" just after the cut', `${'x'.repeat(cut)}\r\n\r${'é😀'.repeat(cut)}`],
    ['a pair across the cut', `${'x'.repeat(cut - 1)}😀\r\n${'y'.repeat(cut)}`],
  ])('%s: hash and line ends as in one go, no piece ending inside a pair', async (_, text) => {
    const pieces = await normalizeLineEndsInPieces(text);
    expect(pieces.join('')).toBe(normalizeLineEnds(text));
    for (const piece of pieces.slice(0, -1)) expect(piece.charCodeAt(piece.length - 1)).not.toSatisfy((c) => c >= 0xd800 && c <= 0xdbff);
    expect(await contentHashInSlices(text)).toBe(contentHash(text));
    expect(await contentHashInSlices(pieces)).toBe(contentHash(normalizeLineEnds(text)));
    // The same text handed over in pieces cut anywhere.
    for (const size of [777, cut - 1, cut + 1]) {
      const given = Array.from({ length: Math.ceil(text.length / size) }, (_, i) => text.slice(i * size, (i + 1) * size));
      const again = await normalizeLineEndsInPieces(given);
      expect(again.join('')).toBe(normalizeLineEnds(text));
      for (const piece of again.slice(0, -1)) expect(piece.charCodeAt(piece.length - 1)).not.toSatisfy((c) => c >= 0xd800 && c <= 0xdbff);
    }
  });
});
