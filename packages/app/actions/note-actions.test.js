import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNote, getNote, updateNote } from '../workspace/notes/store.js';
import { addNote, clearWorkspace } from '../workspace/notes/test-fixture.js';
import * as markdownFiles from '../workspace/notes/markdown-files.js';
import { installDialogSink } from '../ui/dialogs.js';
import { askDeleteNote, exportNoteAsMarkdown, noteMenuActions } from './note-actions.js';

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
afterEach(() => {
  removeSink();
  vi.restoreAllMocks();
});

const question = ({ title, message, confirmLabel, danger }) => ({ title, message, confirmLabel, danger });

describe('note actions', () => {
  it('downloads a note as Markdown under its title, and nothing for a missing note', () => {
    const download = vi.spyOn(markdownFiles, 'downloadTextFile').mockImplementation(() => {});
    const id = createNote({ title: 'Plan: été', content: '# Plan\n\n- [ ] partir\n' });
    expect(exportNoteAsMarkdown('missing')).toBe(false);
    expect(download).not.toHaveBeenCalled();
    expect(exportNoteAsMarkdown(id)).toBe(true);
    expect(download).toHaveBeenCalledWith('Plan- été.md', '# Plan\n\n- [ ] partir\n');
  });

  it.each([
    ['', '« Sans titre » sera supprimée définitivement, y compris sur les appareils synchronisés.'],
    ['Courses', '« Courses » sera supprimée définitivement, y compris sur les appareils synchronisés.'],
  ])('asks about a note titled %j, keeps it on a cancel and deletes it on a yes', async (title, message) => {
    const id = addNote(title);
    answer = false;
    expect(await askDeleteNote(getNote(id))).toBe(false);
    expect(question(asked[0])).toEqual({ title: 'Supprimer la note ?', message, confirmLabel: 'Supprimer', danger: true });
    expect(getNote(id)).not.toBeNull();
    answer = true;
    expect(await askDeleteNote(getNote(id))).toBe(true);
    expect(getNote(id)).toBeNull();
  });

  it('calls back after a deletion from the menu row only when the user said yes', async () => {
    const id = addNote('Brouillon');
    const onDeleted = vi.fn();
    answer = false;
    await noteMenuActions.delete(getNote(id), { onDeleted }).onClick();
    expect(onDeleted).not.toHaveBeenCalled();
    answer = true;
    const row = noteMenuActions.delete(getNote(id), { onDeleted });
    expect(row).toMatchObject({ label: 'Supprimer définitivement', danger: true });
    await row.onClick();
    expect(onDeleted).toHaveBeenCalledTimes(1);
    expect(getNote(id)).toBeNull();
  });

  it.each([
    ['archive', 'archived', 'Archiver', 'Désarchiver'],
    ['pin', 'pinned', 'Épingler', 'Désépingler'],
    ['favorite', 'favorite', 'Ajouter aux favoris', 'Retirer des favoris'],
  ])('the %s row says %s then flips the flag, and reads the other way once set', (name, flag, offLabel, onLabel) => {
    const id = addNote('Idée');
    updateNote(id, { [flag]: false });
    const off = noteMenuActions[name](getNote(id));
    expect(off.label).toBe(offLabel);
    off.onClick();
    expect(getNote(id)[flag]).toBe(true);
    const on = noteMenuActions[name](getNote(id));
    expect(on.label).toBe(onLabel);
    on.onClick();
    expect(getNote(id)[flag]).toBe(false);
  });

  it('exports the note it was made for as a PDF', () => {
    const note = getNote(addNote('x'));
    const onExport = vi.fn();
    const row = noteMenuActions.exportPdf(note, { onExport });
    expect([row.label, row.disabled]).toEqual(['Exporter en PDF', undefined]);
    row.onClick();
    expect(onExport).toHaveBeenCalledWith(note.id);
  });

  it("opens the history of the note it was made for", () => {
    const note = getNote(addNote('x'));
    const onOpen = vi.fn();
    const row = noteMenuActions.history(note, { onOpen });
    expect([row.label, row.disabled]).toEqual(['Historique des versions…', undefined]);
    row.onClick();
    expect(onOpen).toHaveBeenCalledWith(note.id);
  });
});
