import { describe, expect, it } from 'vitest';
import { folderAndNoteParts, folderContentParts, resultsHeading, selectionCountLabel } from './count-wording.js';

describe('count wording', () => {
  it.each([
    [0, '0 résultat'],
    [1, '1 résultat'],
    [2, '2 résultats'],
  ])('heads %i results as "%s"', (n, text) => {
    expect(resultsHeading(n)).toBe(text);
  });

  it.each([
    [0, 0, '0 note'],
    [0, 1, '1 note'],
    [1, 3, '1 sous-dossier · 3 notes'],
    [2, 0, '2 sous-dossiers · 0 note'],
  ])('names a folder content of %i subfolders and %i notes "%s"', (s, n, text) => {
    expect(folderContentParts(s, n)).toBe(text);
  });

  it.each([
    [1, 0, ' et ', '1 dossier'],
    [0, 2, ' et ', '2 notes'],
    [3, 1, ' et ', '3 dossiers et 1 note'],
    [1, 2, ' · ', '1 dossier · 2 notes'],
  ])('names %i folders and %i notes joined by "%s": "%s"', (f, n, joiner, text) => {
    expect(folderAndNoteParts(f, n, joiner)).toBe(text);
  });

  it.each([
    [1, 2, '1 dossier · 2 notes sélectionnés'],
    [0, 1, '1 note sélectionné'],
    [1, 0, '1 dossier sélectionné'],
    [0, 3, '3 notes sélectionnés'],
  ])('counts a selection of %i folders and %i notes as "%s"', (f, n, text) => {
    expect(selectionCountLabel(f, n)).toBe(text);
  });
});
