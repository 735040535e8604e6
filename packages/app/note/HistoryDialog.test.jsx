// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../ui/test-mount.js';
import { addNote, clearWorkspace } from '../workspace/notes/test-fixture.js';
import { deleteNote, getNoteContent } from '../workspace/notes/store.js';
import { deleteSnapshots, listSnapshots, saveSnapshot } from '../workspace/history/history.js';
import { HistoryDialog, restoreSnapshot } from './HistoryDialog.jsx';

let mounted;
const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const click = (element) => act(() => element.click());

async function open(noteId, onClose = vi.fn()) {
  mounted = mountForTest(h(HistoryDialog, { noteId, onClose }));
  expect($('.history-empty').textContent).toBe('Chargement…');
  const loading = () => $('.history-list .history-empty')?.textContent === 'Chargement…';
  for (let tries = 0; loading() && tries < 200; tries += 1) await act(() => new Promise((resolve) => setTimeout(resolve, 5)));
  expect(loading()).toBe(false);
  return onClose;
}

beforeEach(() => clearWorkspace());
afterEach(() => {
  mounted?.unmount();
  vi.useRealTimers();
});

describe('HistoryDialog', () => {
  it('says there is no version yet for a note without snapshots', async () => {
    const id = addNote('', 'texte');
    await open(id);
    expect($('.history-modal').getAttribute('aria-label')).toBe('Historique des versions');
    expect($('.history-head h3').textContent).toBe(' Historique — Sans titre');
    expect($('.history-list .history-empty').textContent).toBe(
      "Aucune version pour l'instant. Les versions sont capturées automatiquement pendant l'édition (toutes les minutes environ).",
    );
    expect($('.history-preview').textContent).toBe('Sélectionnez une version à gauche.');
  });

  it('lists the snapshots newest first with their time and excerpt, and previews the first 5000 characters', async () => {
    const id = addNote('Journal', 'actuel');
    const long = `${'a'.repeat(4999)}b${'c'.repeat(3000)}`;
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 2, 2, 9, 30, 0) });
    await saveSnapshot(id, '# Titre\n\nUne **première** version un peu longue pour être coupée à soixante caractères.');
    vi.setSystemTime(new Date(2026, 2, 2, 10, 45, 0));
    await saveSnapshot(id, long);
    vi.useRealTimers();
    await open(id);
    expect($$('.history-when').map((el) => el.textContent)).toEqual([
      new Date(2026, 2, 2, 10, 45, 0).toLocaleString('fr-FR'),
      new Date(2026, 2, 2, 9, 30, 0).toLocaleString('fr-FR'),
    ]);
    expect($$('.history-prev')[1].textContent).toBe('Titre Une première version un peu longue pour être coupée à …');
    expect($$('.history-item.active')).toHaveLength(1);
    expect($('.history-preview pre').textContent).toBe(long.slice(0, 5000));
    expect($('.history-preview pre').textContent.endsWith('b')).toBe(true);
    click($$('.history-item')[1]);
    expect($$('.history-item')[1].classList.contains('active')).toBe(true);
    expect($('.history-preview pre').textContent).toMatch(/^# Titre/);
  });

  it('shows "(vide)" for an empty snapshot', async () => {
    const id = addNote('Vide', '');
    await saveSnapshot(id, 'quelque chose');
    await saveSnapshot(id, '');
    await open(id);
    expect($('.history-preview pre').textContent).toBe('(vide)');
  });

  it('restores a version: the replaced text becomes a snapshot of its own, even when equal to the newest', async () => {
    const id = addNote('Note', 'version 2');
    await saveSnapshot(id, 'version 1');
    await saveSnapshot(id, 'version 2');
    const onClose = await open(id);
    click($$('.history-item')[1]);
    expect($('.history-actions .primary-btn').textContent).toBe('Restaurer cette version');
    click($('.history-actions .primary-btn'));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(getNoteContent(id)).toBe('version 1');
    await vi.waitFor(async () => expect((await listSnapshots(id)).map((s) => s.content)).toEqual(['version 2', 'version 2', 'version 1']), { timeout: 60_000 });
    await deleteSnapshots(id);
  });

  it('closes from the close button, Escape and a click on the backdrop, not from a click inside', async () => {
    const onClose = await open(addNote('N', ''));
    click($('.history-modal'));
    expect(onClose).not.toHaveBeenCalled();
    click($('.history-head [aria-label="Fermer"]'));
    act(() => $('.history-modal').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    click($('.modal-backdrop'));
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});

describe('restoreSnapshot', () => {
  it('stores nothing and changes nothing for a note deleted meanwhile', async () => {
    const id = addNote('Partie', 'texte');
    await saveSnapshot(id, 'ancien');
    deleteNote(id);
    restoreSnapshot(id, { content: 'ancien' });
    expect(getNoteContent(id)).toBe('');
    expect((await listSnapshots(id)).map((s) => s.content)).toEqual(['ancien']);
    await deleteSnapshots(id);
  });
});
