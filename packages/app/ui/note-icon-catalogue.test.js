import { describe, expect, it } from 'vitest';
import * as lucide from 'lucide-react';
import { NOTE_ICON_CATALOGUE, NOTE_ICON_COMPONENTS, noteIconComponent, searchNoteIcons } from './note-icon-catalogue.js';
import { EMOJI_GROUPS } from './emoji-groups.js';
import { NOTE_ICON_COLOURS } from './note-icon-colours.js';

const names = (rows) => rows.map((row) => row.name);

describe('note icon catalogue', () => {
  it('has 82 distinct rows, each a lucide icon, starting and ending as listed', () => {
    expect(NOTE_ICON_CATALOGUE).toHaveLength(82);
    expect(new Set(names(NOTE_ICON_CATALOGUE)).size).toBe(82);
    expect(names(NOTE_ICON_CATALOGUE).slice(0, 3)).toEqual(['FileText', 'Notebook', 'BookOpen']);
    expect(names(NOTE_ICON_CATALOGUE).slice(-3)).toEqual(['Link', 'Tag', 'Search']);
    expect(Object.keys(NOTE_ICON_COMPONENTS)).toEqual(names(NOTE_ICON_CATALOGUE));
  });

  it('looks up only its own names', () => {
    expect(noteIconComponent('Star')).toBe(NOTE_ICON_COMPONENTS.Star);
    for (const name of ['constructor', '__proto__', 'toString', 'hasOwnProperty', 'ChevronRight', '', undefined, 7]) {
      expect(noteIconComponent(name)).toBeNull();
    }
    expect(NOTE_ICON_COMPONENTS.constructor).toBeUndefined();
  });

  it.each([
    ['', 82],
    ['   ', 82],
    ['reseau', ['Network', 'Router']],
    ['RÉSEAU', ['Network', 'Router']],
    ['ZAP', ['Zap']],
    ['maison', ['Home']],
    ['etoile', ['Star']],
    ['  favori ', ['Bookmark', 'Star']],
    ['objectif', ['Flag', 'Target']],
    ['zzz', []],
  ])('search %o', (query, expected) => {
    const found = searchNoteIcons(query);
    if (typeof expected === 'number') expect(found).toHaveLength(expected);
    else expect(names(found)).toEqual(expected);
  });

  it('draws the aliased rows with their own lucide icons', () => {
    expect(lucide.Home).toBe(lucide.House);
    expect(lucide.BarChart3).toBe(lucide.ChartColumn);
  });
});

describe('picker colours and emojis', () => {
  it('lists ten colours with texte first', () => {
    expect(NOTE_ICON_COLOURS.map((c) => c.name)).toEqual(
      ['texte', 'gris', 'cobalt', 'info', 'jaune', 'orange', 'rouge', 'vert', 'turquoise', 'violet'],
    );
  });

  it('has five groups of twenty emojis, variation selectors kept', () => {
    expect(EMOJI_GROUPS.map((g) => g.name)).toEqual(['Fréquents', 'Travail', 'Technique', 'Vie', 'Symboles']);
    for (const group of EMOJI_GROUPS) expect(group.emojis).toHaveLength(20);
    expect(EMOJI_GROUPS[0].emojis).toContain('🛠\uFE0F');
    expect(EMOJI_GROUPS[4].emojis.at(-1)).toBe('🟤');
  });
});
