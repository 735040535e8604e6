import { beforeEach, describe, expect, it } from 'vitest';
import { createFolder, createNote, folderPath, getNote, listFolders, updateNote } from '../workspace/store.js';
import { clearWorkspace } from '../workspace/test-fixture.js';
import { noteViewMenuItems } from './note-view-menu.jsx';

const labels = (items) => items.map((item) => (item.separator ? '—' : item.label));

function folders(count) {
  const travail = createFolder('Travail');
  for (let i = 1; i <= count; i += 1) createFolder(`Dossier ${String(i).padStart(2, '0')}`, i === 1 ? travail : null);
  return listFolders().filter((folder) => folder.id !== travail);
}

beforeEach(() => clearWorkspace());

describe('noteViewMenuItems', () => {
  it('offers "Racine" and the first seven folders by name, with their paths, when eleven exist', () => {
    const shown = folders(11);
    const id = createNote({ title: 'Plan', folderId: shown[3].id });
    const items = noteViewMenuItems(getNote(id), shown, folderPath);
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
    expect(getNote(id).folderId).toBeNull();
    items[13].onClick();
    expect(getNote(id).folderId).toBe(shown[6].id);
    expect(items[5].onClick).toBeUndefined();
    expect(items[16].danger).toBe(true);
  });

  it('keeps "Racine" without the "Déplacer vers…" row when no folder exists, and offers to unarchive', () => {
    const id = createNote({ title: 'Ancienne' });
    updateNote(id, { archived: true });
    const items = noteViewMenuItems(getNote(id), [], folderPath);
    expect(labels(items).slice(4)).toEqual(['—', 'Racine', '—', 'Désarchiver', 'Supprimer définitivement']);
    items.find((item) => item.label === 'Désarchiver').onClick();
    expect(getNote(id).archived).toBe(false);
  });

  it('shows the history and PDF rows disabled, saying they are not available yet', () => {
    const items = noteViewMenuItems(getNote(createNote()), [], folderPath);
    const disabled = items.filter((item) => item.disabled);
    expect(disabled.map((item) => [item.label, item.title])).toEqual([
      ['Historique des versions…', 'Pas encore disponible'],
      ['Exporter en PDF', 'Pas encore disponible'],
    ]);
  });
});
