import { describe, expect, it } from 'vitest';
import { sidebarNoteMenuItems } from './sidebar-note-menu.js';

const labels = (items) => items.map((item) => (item.separator ? '—' : item.label));

describe('sidebarNoteMenuItems', () => {
  it.each([
    [{ pinned: false, favorite: false, archived: false }, ['Épingler', 'Ajouter aux favoris', 'Exporter en .md', '—', 'Archiver', 'Supprimer définitivement']],
    [{ pinned: true, favorite: true, archived: true }, ['Désépingler', 'Retirer des favoris', 'Exporter en .md', '—', 'Désarchiver', 'Supprimer définitivement']],
  ])('lists the note actions in order for %o', (flags, expected) => {
    const items = sidebarNoteMenuItems({ id: 'n', title: 'Note', ...flags });
    expect(labels(items)).toEqual(expected);
    expect(items.filter((item) => item.danger).map((item) => item.label)).toEqual(['Supprimer définitivement']);
  });
});
