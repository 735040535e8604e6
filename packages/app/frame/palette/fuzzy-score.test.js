import { describe, expect, it } from 'vitest';
import { fuzzyScore } from './fuzzy-score.js';

describe('fuzzyScore', () => {
  it('scores runs and word starts, divided by the length', () => {
    // "n" at the start (1 + 2 + 6) and "n" after the blank (1 + 2 + 6), over 1.13.
    expect(fuzzyScore('nn', 'Nouvelle note')).toBeCloseTo(18 / 1.13, 10);
    // "o" then "u" in a run: (1 + 2) + (1 + 4), over 1.13.
    expect(fuzzyScore('ou', 'Nouvelle note')).toBeCloseTo(8 / 1.13, 10);
  });

  it.each([
    ['the empty query', '', 'quoi que ce soit', 1],
    ['a missing character', 'xyz', 'Nouvelle note', 0],
    ['characters out of order', 'on', 'no', 0],
    ['accents are not folded', 'reu', 'Réunion', 0],
  ])('%s', (_, query, text, expected) => {
    expect(fuzzyScore(query, text)).toBe(expected);
  });

  it('finds "Réunion" for "réu", case-blind', () => {
    expect(fuzzyScore('réu', 'Réunion')).toBeGreaterThan(0);
    expect(fuzzyScore('RÉU', 'réunion')).toBe(fuzzyScore('réu', 'Réunion'));
  });

  it('counts "-", "_", "/" and blanks as word starts', () => {
    const plain = fuzzyScore('b', 'aab');
    for (const sep of [' ', '-', '_', '/']) expect(fuzzyScore('b', `a${sep}b`)).toBeGreaterThan(plain);
  });

  it('ranks the palette examples', () => {
    const nouv = ['Nouvelle note ', 'Nouvel onglet ', 'Nouveau dossier '].map((label) => fuzzyScore('nouv', label));
    expect(nouv[0]).toBe(nouv[1]);
    expect(nouv[1]).toBeGreaterThan(nouv[2]);
    expect(fuzzyScore('gra', 'Ouvrir la vue graphe ')).toBeGreaterThan(fuzzyScore('gra', 'Basculer thème clair / sombre '));
  });
});
