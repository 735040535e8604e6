import { Text } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { collectImageFiles, dataUrlBytes, imageAltText, imageToMarkdown } from './image-to-markdown.js';
import { imageLineInsert } from './insert-images.js';

describe('the alt text of an image file', () => {
  it.each([
    ['capture.png', 'capture'],
    ['plan [final].png', 'plan  final'],
    ['(brouillon).jpeg', 'brouillon'],
    ['archive.tar.gz', 'archive.tar'],
    ['sans-extension', 'sans-extension'],
    ['.png', 'image'],
    ['[].png', 'image'],
    ['', 'image'],
    ['dossier\\photo.png', 'dossier photo'],
    ['ligne\ncoupée\t.png', 'ligne coupée'],
    ['fin\\', 'fin'],
  ])('%j gives %j', (name, alt) => {
    expect(imageAltText(name)).toBe(alt);
  });
});

describe('dataUrlBytes', () => {
  it.each([
    ['data:image/png;base64,', 0],
    ['data:image/png;base64,AAAA', 3],
    ['data:image/png;base64,AAA=', 3],
    ['data:,abcdefgh', 6],
  ])('%s counts %i bytes', (url, bytes) => {
    expect(dataUrlBytes(url)).toBe(bytes);
  });
});

describe('the image line inserted', () => {
  const doc = Text.of(['avant', '', 'après']);
  it.each([
    ['at the document start', 0, '![a](assets/x.png)\n'],
    ['at the end of a line', 5, '\n![a](assets/x.png)\n'],
    ['at the start of a line', 6, '![a](assets/x.png)\n'],
  ])('%s', (_, pos, insert) => {
    expect(imageLineInsert(doc, pos, '![a](assets/x.png)')).toBe(insert);
  });
});

describe('collectImageFiles', () => {
  const file = (name, type) => ({ name, type });
  it('keeps the image files and leaves the others', () => {
    const png = file('a.png', 'image/png');
    expect(collectImageFiles([], [file('a.txt', 'text/plain'), png])).toEqual([png]);
  });

  it('takes the file items only when no file is an image', () => {
    const gif = file('b.gif', 'image/gif');
    const items = [
      { kind: 'string', type: 'image/png', getAsFile: () => file('x', 'image/png') },
      { kind: 'file', type: 'image/gif', getAsFile: () => gif },
      { kind: 'file', type: 'image/png', getAsFile: () => null },
      { kind: 'file', type: 'text/plain', getAsFile: () => file('t', 'text/plain') },
    ];
    expect(collectImageFiles(items, [file('t.txt', 'text/plain')])).toEqual([gif]);
    expect(collectImageFiles(null, null)).toEqual([]);
  });
});

describe('imageToMarkdown', () => {
  it('refuses a file that is no image', async () => {
    await expect(imageToMarkdown({ name: 'a.txt', type: 'text/plain' })).rejects.toThrow("Ce fichier n'est pas une image.");
  });
});
