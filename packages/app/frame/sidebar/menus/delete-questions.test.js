import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createFolder, getNote, listFolders, listNotes, updateNote } from '../../../workspace/notes/store.js';
import { addNote, clearWorkspace } from '../../../workspace/notes/test-fixture.js';
import { installDialogSink } from '../../../ui/dialogs.js';
import { askDeleteFolderTree, askDeleteSelection } from './delete-questions.js';

let asked;
let answer;
let removeSink;
beforeEach(() => {
  clearWorkspace();
  asked = [];
  answer = true;
  removeSink = installDialogSink((request) => {
    asked.push(request);
    request.resolve(answer);
  });
});
afterEach(() => removeSink());

const question = ({ title, message, confirmLabel, danger }) => ({ title, message, confirmLabel, danger });

function folderA() {
  const a = createFolder('A');
  const b = createFolder('B', a);
  for (const title of ['a1', 'a2', 'a3']) {
    const id = addNote(title);
    updateNote(id, { folderId: a, archived: title === 'a3' });
  }
  return { a, b };
}

describe('deletion questions', () => {
  it('asks about a folder with its subtree counted, archived notes included, then deletes it all', async () => {
    const { a } = folderA();
    const keep = addNote('ailleurs');
    expect(await askDeleteFolderTree({ id: a, name: 'A' })).toBe(true);
    expect(asked.map(question)).toEqual([
      {
        title: 'Supprimer le dossier et son contenu ?',
        message: '« A » et tout son contenu (1 sous-dossier · 3 notes) seront supprimés définitivement, y compris sur les appareils synchronisés.',
        confirmLabel: 'Tout supprimer',
        danger: true,
      },
    ]);
    expect(listFolders()).toEqual([]);
    expect(listNotes().map((n) => n.id)).toEqual([keep]);
  });

  it('asks about an empty folder with the singular "0 note", and a cancel keeps it', async () => {
    const id = createFolder('Vide');
    answer = false;
    expect(await askDeleteFolderTree({ id, name: 'Vide' })).toBe(false);
    expect(asked[0].message).toBe('« Vide » et tout son contenu (0 note) seront supprimés définitivement, y compris sur les appareils synchronisés.');
    expect(listFolders().map((f) => f.name)).toEqual(['Vide']);
  });

  it('counts a selection over the selected folders’ subtrees, a note inside one counted once', async () => {
    const { a } = folderA();
    const inside = listNotes().find((n) => n.title === 'a1').id;
    const loose = addNote('seule');
    expect(await askDeleteSelection({ folderIds: [a], noteIds: [inside, loose] })).toBe(true);
    expect(question(asked[0])).toEqual({
      title: 'Supprimer la sélection ?',
      message: '2 dossiers et 4 notes (contenu des dossiers inclus) seront supprimés définitivement, y compris sur les appareils synchronisés.',
      confirmLabel: 'Supprimer',
      danger: true,
    });
    expect(listNotes()).toEqual([]);
    expect(listFolders()).toEqual([]);
  });

  it('asks nothing for an empty selection, and names one note alone without folders', async () => {
    expect(await askDeleteSelection({ folderIds: [], noteIds: [] })).toBe(false);
    expect(asked).toEqual([]);
    const id = addNote('x');
    answer = false;
    await askDeleteSelection({ folderIds: [], noteIds: [id] });
    expect(asked[0].message).toBe('1 note (contenu des dossiers inclus) seront supprimés définitivement, y compris sur les appareils synchronisés.');
    expect(getNote(id)).not.toBeNull();
  });
});
