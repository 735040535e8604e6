import { beforeEach, describe, expect, it } from 'vitest';
import { createFolder, createNote, folderPath, getNote, listFolders, updateNote } from '../workspace/notes/store.js';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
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
      'Envoyer vers un Kanban…',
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
    items[7].onClick();
    expect(getNote(id).folderId).toBeNull();
    items[14].onClick();
    expect(getNote(id).folderId).toBe(shown[6].id);
    expect(items[6].onClick).toBeUndefined();
    expect(items[17].danger).toBe(true);
  });

  it('keeps "Racine" without the "Déplacer vers…" row when no folder exists, and offers to unarchive', () => {
    const id = createNote({ title: 'Ancienne' });
    updateNote(id, { archived: true });
    const items = noteViewMenuItems(getNote(id), [], folderPath);
    expect(labels(items).slice(5)).toEqual(['—', 'Racine', '—', 'Désarchiver', 'Supprimer définitivement']);
    items.find((item) => item.label === 'Désarchiver').onClick();
    expect(getNote(id).archived).toBe(false);
  });

  it('offers every row enabled, the PDF export included', () => {
    const items = noteViewMenuItems(getNote(createNote()), [], folderPath);
    expect(items.filter((item) => item.disabled)).toEqual([]);
    expect(typeof items.find((item) => item.label === 'Exporter en PDF').onClick).toBe('function');
  });

  it('opens the version history from its first row', () => {
    let opened = 0;
    const items = noteViewMenuItems(getNote(createNote()), [], folderPath, { onOpenHistory: () => (opened += 1) });
    expect(items[0].label).toBe('Historique des versions…');
    items[0].onClick();
    expect(opened).toBe(1);
  });

  it('opens the dialog that sends the note to a board from its second row', () => {
    let opened = 0;
    const items = noteViewMenuItems(getNote(createNote()), [], folderPath, { onSendToKanban: () => (opened += 1) });
    expect([items[1].label, items[1].disabled]).toEqual(['Envoyer vers un Kanban…', undefined]);
    items[1].onClick();
    expect(opened).toBe(1);
  });
});
