// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../ui/test-mount.js';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
import { createFolder, createNote, deleteNote, getNote, notesMap, transact, updateNote } from '../workspace/notes/store.js';
import { NoteView } from './NoteView.jsx';

Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let mounted;
const $ = (selector) => document.querySelector(selector);
const click = (element) => act(() => element.dispatchEvent(new MouseEvent('click', { bubbles: true })));

function show(noteId, props = {}) {
  const all = {
    noteId,
    viewMode: 'live',
    onViewModeChange: vi.fn(),
    onNavigate: vi.fn(),
    onTagClick: vi.fn(),
    onClose: vi.fn(),
    rightPanelOpen: false,
    onToggleRightPanel: vi.fn(),
    onEditorViewReady: vi.fn(),
    ...props,
  };
  mounted = mountForTest(h(NoteView, all));
  return all;
}

beforeEach(() => clearWorkspace());
afterEach(() => {
  mounted?.unmount();
  vi.unstubAllGlobals();
});

describe('NoteView', () => {
  it('shows "Racine" with an empty tooltip for a note at the root, and the saved time', () => {
    const id = createNote({ title: 'Courses' });
    transact(() => notesMap.get(id).set('updatedAt', new Date(2026, 2, 2, 14, 5).getTime()));
    show(id);
    expect($('.breadcrumb').textContent).toContain('Racine');
    expect($('.breadcrumb').getAttribute('title')).toBe('');
    expect($('.saved-indicator').textContent).toBe('Enregistré · 14:05');
    expect($('.note-title').value).toBe('Courses');
  });

  it.each([1e300, -1e16, NaN])('shows a dash for the saved time of a note modified at %s', (time) => {
    const id = createNote({ title: 'Venue d’ailleurs' });
    transact(() => notesMap.get(id).set('updatedAt', time));
    show(id);
    expect($('.saved-indicator').textContent).toBe('Enregistré · —');
    expect($('.note-title').value).toBe('Venue d’ailleurs');
  });

  it('shows the folder path and follows changes of the note', () => {
    const parent = createFolder('Travail');
    const child = createFolder('Clients', parent);
    const id = createNote({ title: 'Réunion', folderId: child });
    show(id);
    expect($('.breadcrumb').getAttribute('title')).toBe('Travail / Clients');
    act(() => updateNote(id, { favorite: true, pinned: true }));
    expect($('[aria-label="Favori"]').className).toBe('icon-btn accent');
    expect($('[aria-label="Favori"]').title).toBe('Retirer des favoris');
    expect($('[aria-label="Épingler"]').title).toBe('Désépingler');
  });

  it.each([
    ['MacIntel', 'Revenir au rendu (⌘E)'],
    ['Linux x86_64', 'Revenir au rendu (Ctrl+E)'],
  ])('switches the view mode with the header button, and marks the body with the mode (platform %s)', (platform, title) => {
    vi.stubGlobal('navigator', { platform, userAgent: '' });
    const id = createNote();
    const props = show(id, { viewMode: 'source' });
    const button = $('[aria-label="Afficher le Markdown brut"]');
    expect(button.getAttribute('aria-pressed')).toBe('true');
    expect(button.title).toBe(title);
    expect($('.note-body').className).toBe('note-body mode-source');
    click(button);
    expect(props.onViewModeChange).toHaveBeenCalledWith('live');
  });

  it('writes the title as typed, without trimming', () => {
    const id = createNote();
    show(id);
    const input = $('.note-title');
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    act(() => {
      setter.call(input, '  Idées ');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(getNote(id).title).toBe('  Idées ');
  });

  it('turns into "Cette note n\'existe plus." when the note is deleted while shown', () => {
    const id = createNote();
    show(id);
    act(() => deleteNote(id));
    expect($('.note-view.empty-state').textContent).toBe("Cette note n'existe plus.");
  });

  it('opens the icon picker from the icon row and removes the icon with "Retirer"', () => {
    const id = createNote();
    act(() => updateNote(id, { icon: '🚀' }));
    show(id);
    click($('.note-icon-big'));
    const picker = $('.note-icon-row .note-icon-picker');
    expect(picker).not.toBeNull();
    click([...picker.querySelectorAll('button')].find((b) => b.textContent === 'Retirer'));
    expect(getNote(id).icon).toBeUndefined();
    expect($('.note-icon-picker')).toBeNull();
    expect($('.note-icon-add').textContent).toBe(' Ajouter une icône');
  });
});
