// @vitest-environment jsdom
import { act, useState } from 'react';
import MiniSearch from 'minisearch';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFolder, getNoteText, updateNote } from '../../workspace/notes/store.js';
import { addNote, clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { installDialogSink } from '../../ui/dialogs.js';
import { Sidebar } from './Sidebar.jsx';
import { mountForTest } from '../../ui/test-mount.js';

const CONTENT_DELAY_MS = 300;

let mounted;
let asked;
let removeSink;
beforeEach(() => {
  clearWorkspace();
  asked = [];
  removeSink = installDialogSink((request) => {
    asked.push(request);
    request.resolve(false);
  });
});
afterEach(() => {
  mounted?.unmount();
  removeSink();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

function Harness({ initialQuery = '', onOpenNote }) {
  const [query, setQuery] = useState(initialQuery);
  return <Sidebar activeNoteId={null} onOpenNote={onOpenNote} query={query} onQueryChange={setQuery} onOpenPalette={() => {}} />;
}

function render(props = {}) {
  const onOpenNote = vi.fn();
  mounted = mountForTest(<Harness onOpenNote={onOpenNote} {...props} />);
  return { onOpenNote };
}

const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const resultTitles = () => $$('.search-result .result-title').map((el) => el.firstChild.textContent);
const searchField = () => $('.search-box input');

function type(text) {
  const input = searchField();
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  act(() => {
    setValue.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

// The content search's wait after an edit, on the test's fake timers.
const settle = () => act(() => vi.advanceTimersByTime(CONTENT_DELAY_MS));

describe('Sidebar sections', () => {
  it('lists a pinned favourite under "Épinglées" with the pin badge only, and other favourites under "Favoris"', () => {
    const both = addNote('Les deux');
    const fav = addNote('Favorite');
    updateNote(both, { pinned: true, favorite: true });
    updateNote(fav, { favorite: true });
    render();
    const sections = $$('.sidebar-scroll section').map((s) => [s.querySelector('.section-title').textContent, s.querySelectorAll('.tree-item').length]);
    expect(sections).toEqual([
      ['Épinglées', 1],
      ['Favoris', 1],
      ['Notes', 2],
    ]);
    const pinnedRow = $('.sidebar-scroll section .tree-item');
    expect(pinnedRow.title).toBe('Les deux');
    expect(pinnedRow.querySelectorAll('.tree-badge')).toHaveLength(1);
    expect(pinnedRow.hasAttribute('data-selkey')).toBe(false);
  });

  it('shows a folder count of its live notes and subfolders, and the hint when no live note exists', () => {
    const a = createFolder('A');
    createFolder('B', a);
    for (const archived of [false, false, true]) updateNote(addNote('n'), { folderId: a, archived });
    render();
    expect($('.tree-item.folder[title="A"] .tree-count').textContent).toBe('3');
    expect($('.empty-hint')).toBeNull();
    act(() => clearWorkspace());
    expect($('.empty-hint').textContent).toBe('Aucune note. Créez-en une avec Ctrl+N.');
  });

  it('sets the query "#" + the full path when a tag row is clicked', () => {
    addNote('Alpha', '#projet/alpha');
    render();
    const row = $('.tree-item.tag[title="#projet/alpha"]');
    expect(row.querySelector('.tree-label').textContent).toBe('alpha');
    act(() => row.click());
    expect(searchField().value).toBe('#projet/alpha');
    expect(resultTitles()).toEqual(['Alpha']);
  });
});

describe('Sidebar search', () => {
  it('follows renames and edits while a query is shown', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const plan = addNote('Plan de route', 'étapes');
    addNote('Autre', 'rien');
    render({ initialQuery: 'route' });
    expect($('.sidebar-scroll .section-title').textContent).toBe('1 résultat');
    expect(resultTitles()).toEqual(['Plan de route']);

    act(() => updateNote(plan, { title: 'Plan' }));
    expect(resultTitles()).toEqual([]);
    expect($('.sidebar-scroll .section-title').textContent).toBe('0 résultat');

    act(() => getNoteText(plan).insert(0, 'la route '));
    settle();
    expect(resultTitles()).toEqual(['Plan']);
    expect($('.result-snippet').textContent).toBe('la route étapes');
  });

  it('does not rebuild the index on every keystroke', () => {
    for (let i = 0; i < 20; i += 1) addNote(`Réunion ${i}`, `compte rendu ${i}`);
    const addAll = vi.spyOn(MiniSearch.prototype, 'addAll');
    const added = vi.spyOn(MiniSearch.prototype, 'add');
    render();
    for (const text of ['r', 're', 'réu', 'réun', 'réuni', 'réunion']) type(text);
    expect(resultTitles()).toHaveLength(20);
    expect(addAll.mock.calls.length).toBeLessThanOrEqual(1);
    // The notes are indexed once, not once per keystroke.
    expect(added.mock.calls.length).toBeLessThanOrEqual(20);
  });

  it('clears the query with the clear button', () => {
    addNote('Une');
    render({ initialQuery: 'une' });
    act(() => $('.clear-btn').click());
    expect(searchField().value).toBe('');
    expect($('.search-result')).toBeNull();
  });
});

describe('Sidebar selection keys', () => {
  it('asks to delete the selection on Delete, but not on Backspace typed in the search box', () => {
    addNote('A');
    render();
    act(() => $('.tree-item.note[title="A"]').dispatchEvent(new MouseEvent('click', { bubbles: true, ctrlKey: true })));
    expect($('.selection-bar .sel-count').textContent).toBe('1 note sélectionné');

    searchField().focus();
    act(() => searchField().dispatchEvent(new KeyboardEvent('keydown', { key: 'Backspace', bubbles: true })));
    expect(asked).toEqual([]);

    searchField().blur();
    act(() => document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Delete', bubbles: true })));
    expect(asked.map((r) => r.title)).toEqual(['Supprimer la sélection ?']);

    act(() => document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect($('.selection-bar')).toBeNull();
  });
});
