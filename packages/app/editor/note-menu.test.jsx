import { describe, expect, it, vi } from 'vitest';
import { noteMenuItems } from './note-menu.jsx';

const folder = (i) => ({ id: `f${i}`, name: `Dossier ${String(i).padStart(2, '0')}` });
const labels = (items) => items.map((item) => (item.separator ? '—' : item.label));

function menu(note, folders) {
  const actions = { exportMarkdown: vi.fn(), moveTo: vi.fn(), toggleArchived: vi.fn(), remove: vi.fn() };
  const pathOf = (id) => (id === 'f1' ? ['Travail', 'Dossier 01'] : [folders.find((f) => f.id === id).name]);
  return { items: noteMenuItems(note, folders, pathOf, actions), actions };
}

describe('noteMenuItems', () => {
  it('offers "Racine" and the first seven folders by name, with their paths, when eleven exist', () => {
    const folders = Array.from({ length: 11 }, (_, i) => folder(i + 1));
    const { items, actions } = menu({ archived: false }, folders);
    expect(labels(items)).toEqual([
      'Historique des versions…',
      '—',
      'Exporter en PDF',
      'Exporter en .md',
      '—',
      'Déplacer vers…',
      'Racine',
      'Travail / Dossier 01',
      'Dossier 02',
      'Dossier 03',
      'Dossier 04',
      'Dossier 05',
      'Dossier 06',
      'Dossier 07',
      '—',
      'Archiver',
      'Supprimer définitivement',
    ]);
    items[6].onClick();
    items[13].onClick();
    expect(actions.moveTo.mock.calls).toEqual([[null], ['f7']]);
    expect(items[5].onClick).toBeUndefined();
    expect(items[16].danger).toBe(true);
  });

  it('keeps "Racine" without the "Déplacer vers…" row when no folder exists, and offers to unarchive', () => {
    const { items } = menu({ archived: true }, []);
    expect(labels(items).slice(4)).toEqual(['—', 'Racine', '—', 'Désarchiver', 'Supprimer définitivement']);
  });

  it('shows the history and PDF rows disabled, saying they are not available yet', () => {
    const { items } = menu({ archived: false }, []);
    const disabled = items.filter((item) => item.disabled);
    expect(disabled.map((item) => [item.label, item.title])).toEqual([
      ['Historique des versions…', 'Pas encore disponible'],
      ['Exporter en PDF', 'Pas encore disponible'],
    ]);
  });
});
