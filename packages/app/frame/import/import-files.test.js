import { describe, expect, it, vi } from 'vitest';
import {
  IMPORT_PART_CHARACTERS,
  IMPORT_PART_FILES,
  IMPORT_PROGRESS_FROM,
  IMPORT_READS_AT_ONCE,
  dragCarriesFiles, importFiles, importMessage, importProgressText, isImportableName } from './import-files.js';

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

  it('reads at most so many files at a time and imports every one in order, naming the unreadable', async () => {
    const count = IMPORT_READS_AT_ONCE * 2 + 5;
    let reading = 0;
    let most = 0;
    const files = Array.from({ length: count }, (_, i) => ({
      name: `n${i}.md`,
      text: async () => {
        reading += 1;
        most = Math.max(most, reading);
        await new Promise((resolve) => setTimeout(resolve, 0));
        reading -= 1;
        if (i % 10 === 3) throw new Error('illisible');
        return `texte ${i}`;
      },
    }));
    const importMarkdownFiles = vi.fn((list) => list.length);
    const alertDialog = vi.fn();
    const lost = files.filter((_, i) => i % 10 === 3);
    expect(await importFiles(files, { importMarkdownFiles, alertDialog })).toBe(count - lost.length);
    expect(most).toBe(IMPORT_READS_AT_ONCE);
    const kept = files.filter((_, i) => i % 10 !== 3);
    expect(importMarkdownFiles).toHaveBeenCalledWith(kept.map((f) => ({ name: f.name, content: `texte ${f.name.slice(1, -3)}` })));
    expect(alertDialog).toHaveBeenLastCalledWith({
      title: 'Fichiers illisibles',
      message: `Ces fichiers n'ont pas pu être lus : ${lost.map((f) => f.name).join(', ')}.`,
    });
  });

  it.each([
    ['many files', Array.from({ length: IMPORT_PART_FILES * 2 + 1 }, (_, i) => file(`n${i}.md`, `texte ${i}`)), [IMPORT_PART_FILES, IMPORT_PART_FILES, 1]],
    ['long texts', ['a', 'b', 'c', 'd'].map((n, i) => file(`${n}.md`, 'x'.repeat(i === 3 ? 10 : IMPORT_PART_CHARACTERS / 2 + 1))), [1, 1, 2]],
    ['one text longer than a part', [file('a.md', 'x'.repeat(IMPORT_PART_CHARACTERS + 1)), file('b.md')], [1, 1]],
  ])('creates the notes of %s in consecutive parts, in order, and reports them once', async (_, files, sizes) => {
    const importMarkdownFiles = vi.fn((list) => list.length);
    const alertDialog = vi.fn();
    expect(await importFiles(files, { importMarkdownFiles, alertDialog })).toBe(files.length);
    const parts = importMarkdownFiles.mock.calls.map(([list]) => list);
    expect(parts.map((list) => list.length)).toEqual(sizes);
    expect(parts.flat().map((f) => f.name)).toEqual(files.map((f) => f.name));
    expect(alertDialog.mock.calls).toEqual([[{ title: 'Import terminé', message: `${files.length} notes importées.` }]]);
  });

  it.each([
    [0, 3, 'Import… 0 / 3'],
    [1200, 10000, 'Import… 1\u202f200 / 10\u202f000'],
  ])('writes the progress of %i files read out of %i as %s', (done, total, text) => {
    expect(importProgressText(done, total)).toBe(text);
  });

  /** A progress notice that logs what it is asked, and the steps of the import around it. */
  function loggedImport(count, { failCreate = false } = {}) {
    const log = [];
    const progress = {
      show: (done, total) => log.push(`${done}/${total}`),
      whenShown: async () => log.push('shown'),
      hide: () => log.push('hidden'),
    };
    const importMarkdownFiles = (list) => {
      log.push('created');
      if (failCreate) throw new Error('plein');
      return list.length;
    };
    const alertDialog = () => log.push('report');
    const files = Array.from({ length: count }, (_, i) => file(`n${i}.md`));
    return { log, run: () => importFiles(files, { importMarkdownFiles, alertDialog, progress }) };
  }

  it('follows the reading of many files, shows the last count, then creates the notes and reports', async () => {
    const { log, run } = loggedImport(IMPORT_PROGRESS_FROM);
    expect(await run()).toBe(IMPORT_PROGRESS_FROM);
    const counts = log.filter((entry) => entry.includes('/'));
    expect(counts[0]).toBe(`0/${IMPORT_PROGRESS_FROM}`);
    expect(counts).toHaveLength(IMPORT_PROGRESS_FROM + 1);
    expect(log.slice(-5)).toEqual([`${IMPORT_PROGRESS_FROM}/${IMPORT_PROGRESS_FROM}`, 'shown', 'created', 'hidden', 'report']);
  });

  it('shows no progress for a few files', async () => {
    const { log, run } = loggedImport(IMPORT_PROGRESS_FROM - 1);
    await run();
    expect(log).toEqual(['created', 'report']);
  });

  it('takes the progress away when the notes cannot be created', async () => {
    const { log, run } = loggedImport(IMPORT_PROGRESS_FROM, { failCreate: true });
    await expect(run()).rejects.toThrow('plein');
    expect(log.slice(-2)).toEqual(['created', 'hidden']);
  });
});

