import { describe, expect, it, vi } from 'vitest';
import { dragCarriesFiles, importFiles, importMessage, isImportableName } from './import-files.js';

const file = (name, content = `# ${name}`) => ({ name, text: async () => content });

describe('import of files', () => {
  it.each([
    ['a.md', true],
    ['B.MD', true],
    ['c.markdown', true],
    ['d.TXT', true],
    ['photo.png', false],
    ['md', false],
    ['notes.md.bak', false],
    ['', false],
  ])('%s is importable: %s', (name, expected) => {
    expect(isImportableName(name)).toBe(expected);
  });

  it.each([
    [1, '1 note importée.'],
    [2, '2 notes importées.'],
    [12, '12 notes importées.'],
  ])('says %i as %s', (n, text) => {
    expect(importMessage(n)).toBe(text);
  });

  it('tells whether a drag carries files', () => {
    expect(dragCarriesFiles({ types: ['Files'] })).toBe(true);
    expect(dragCarriesFiles({ types: ['text/plain', 'application/x-orvanne-note'] })).toBe(false);
    expect(dragCarriesFiles(null)).toBe(false);
  });

  it('imports only Markdown and text files and reports their number', async () => {
    const importMarkdownFiles = vi.fn((list) => list.length);
    const alertDialog = vi.fn();
    const count = await importFiles([file('a.md', 'A'), file('image.png'), file('b.txt', 'B')], { importMarkdownFiles, alertDialog });
    expect(count).toBe(2);
    expect(importMarkdownFiles).toHaveBeenCalledWith([{ name: 'a.md', content: 'A' }, { name: 'b.txt', content: 'B' }]);
    expect(alertDialog).toHaveBeenCalledWith({ title: 'Import terminé', message: '2 notes importées.' });
  });

  it.each([
    ['only images', [file('a.png'), file('b.jpg')]],
    ['an empty list', []],
    ['no list', undefined],
  ])('does nothing for %s', async (_, files) => {
    const importMarkdownFiles = vi.fn(() => 0);
    const alertDialog = vi.fn();
    expect(await importFiles(files, { importMarkdownFiles, alertDialog })).toBe(0);
    expect(importMarkdownFiles).not.toHaveBeenCalled();
    expect(alertDialog).not.toHaveBeenCalled();
  });

  it('imports the readable files and names the unreadable ones', async () => {
    const broken = { name: 'perdu.md', text: () => Promise.reject(new Error('gone')) };
    const importMarkdownFiles = vi.fn((list) => list.length);
    const alertDialog = vi.fn();
    expect(await importFiles([file('ok.md'), broken], { importMarkdownFiles, alertDialog })).toBe(1);
    expect(alertDialog.mock.calls.map(([o]) => o.message)).toEqual([
      '1 note importée.',
      "Ces fichiers n'ont pas pu être lus : perdu.md.",
    ]);
  });
});
