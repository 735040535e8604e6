// @vitest-environment jsdom
import { StrictMode, act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { yUndoManagerKeymap } from 'y-codemirror.next';
import { createRoot } from 'react-dom/client';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
import { createNote, deleteNote, getNote, getNoteText, notesMap, transact } from '../workspace/notes/store.js';
import { NoteEditor, UNDO_CAPTURE_TIMEOUT_MS } from './NoteEditor.jsx';
import { MODIFICATION_BUMP_MS } from './modification-bump.js';

const [undo] = yUndoManagerKeymap.map((binding) => binding.run);
const T0 = Date.parse('2026-03-02T09:00:00Z');

globalThis.IS_REACT_ACT_ENVIRONMENT = true;
// jsdom lays nothing out; the editor's measuring only needs these to exist.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let mounted;
function mount(props) {
  const container = document.createElement('div');
  document.body.append(container);
  const root = createRoot(container);
  act(() => root.render(h(NoteEditor, props)));
  let live = true;
  mounted = {
    container,
    render: (next) => act(() => root.render(h(NoteEditor, next))),
    unmount() {
      if (!live) return;
      live = false;
      act(() => root.unmount());
      container.remove();
    },
  };
  return container;
}

function noteAt(time, content) {
  const id = createNote({ title: 'Note', content });
  transact(() => notesMap.get(id).set('updatedAt', time));
  return id;
}

function typeAtEnd(view, text) {
  const end = view.state.doc.length;
  act(() => view.dispatch({ changes: { from: end, insert: text }, selection: { anchor: end + text.length }, userEvent: 'input.type' }));
}

beforeEach(() => {
  clearWorkspace();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  vi.setSystemTime(T0 + 60_000);
});
afterEach(() => {
  mounted?.unmount();
  vi.useRealTimers();
});

describe('NoteEditor', () => {
  it('binds the note text, hands over its view and takes it back on unmount', () => {
    const id = noteAt(T0, 'Bonjour');
    const views = [];
    const host = mount({ noteId: id, onViewReady: (v) => views.push(v) });
    expect(host.querySelector('.editor-host .cm-editor')).not.toBeNull();
    const [view] = views;
    expect(view.state.doc.toString()).toBe('Bonjour');
    typeAtEnd(view, ' !');
    expect(getNoteText(id).toString()).toBe('Bonjour !');
    act(() => getNoteText(id).insert(0, '> '));
    expect(view.state.doc.toString()).toBe('> Bonjour !');
    mounted.unmount();
    expect(views).toEqual([view, null]);
  });

  it('leaves the page at once on unmount and lets go of the note text once a frame is painted', () => {
    const id = noteAt(T0, 'Bonjour');
    let view;
    mount({ noteId: id, onViewReady: (v) => (view = v ?? view) });
    mounted.unmount();
    expect(view.dom.isConnected).toBe(false);
    // No frame is painted here: the wait for one ends after its fallback delay.
    act(() => vi.advanceTimersByTime(1000));
    act(() => getNoteText(id).insert(0, '> '));
    expect(view.state.doc.toString()).toBe('Bonjour');
  });

  it('builds nothing for a note without text', () => {
    const id = noteAt(T0, 'x');
    deleteNote(id);
    const onViewReady = vi.fn();
    const host = mount({ noteId: id, onViewReady });
    expect(host.querySelector('.editor-host').childElementCount).toBe(0);
    expect(onViewReady).not.toHaveBeenCalled();
  });

  it('starts with the caret at the body, below the hidden front matter', () => {
    const id = noteAt(T0, '---\nstatut: fait\n---\nCorps');
    let view;
    mount({ noteId: id, onViewReady: (v) => (view = v ?? view) });
    expect(view.state.selection.main.head).toBe('---\nstatut: fait\n---\n'.length);
    expect(view.dom.querySelector('.cm-placeholder')).toBeNull();
  });

  it('bumps the modification time 1200 ms after the last change, typed or received', () => {
    const id = noteAt(T0, '');
    let view;
    mount({ noteId: id, onViewReady: (v) => (view = v ?? view) });
    typeAtEnd(view, 'a');
    act(() => vi.advanceTimersByTime(MODIFICATION_BUMP_MS - 200));
    act(() => getNoteText(id).insert(0, 'b'));
    act(() => vi.advanceTimersByTime(MODIFICATION_BUMP_MS - 1));
    expect(getNote(id).updatedAt).toBe(T0);
    act(() => vi.advanceTimersByTime(1));
    expect(getNote(id).updatedAt).toBe(Date.now());
  });

  it('drops a pending bump when the editor goes away', () => {
    const id = noteAt(T0, '');
    let view;
    mount({ noteId: id, onViewReady: (v) => (view = v ?? view) });
    typeAtEnd(view, 'a');
    mounted.unmount();
    act(() => vi.advanceTimersByTime(MODIFICATION_BUMP_MS * 2));
    expect(getNote(id).updatedAt).toBe(T0);
  });

  it('undoes typing and outside changes without origin, keeping view and history across a view-mode switch', async () => {
    vi.useRealTimers();
    const id = noteAt(T0, 'a');
    const views = [];
    const onViewReady = (v) => v && views.push(v);
    mount({ noteId: id, onViewReady });
    const [view] = views;
    typeAtEnd(view, 'b');
    // Past the undo step's capture time, which the undo manager reads from the real clock only.
    await new Promise((resolve) => setTimeout(resolve, UNDO_CAPTURE_TIMEOUT_MS + 50));
    act(() => transact(() => getNoteText(id).insert(0, 'X')));
    expect(view.state.doc.toString()).toBe('Xab');
    mounted.render({ noteId: id, onViewReady, live: false });
    mounted.render({ noteId: id, onViewReady, live: true });
    act(() => {
      undo(view);
    });
    expect(view.state.doc.toString()).toBe('ab');
    act(() => {
      undo(view);
    });
    expect(view.state.doc.toString()).toBe('a');
    expect(views).toEqual([view]);
  });

  it('rebuilds for another note with a fresh undo history', () => {
    const first = noteAt(T0, 'un');
    const second = noteAt(T0, 'deux');
    const views = [];
    const onViewReady = (v) => views.push(v);
    mount({ noteId: first, onViewReady });
    typeAtEnd(views[0], '!');
    mounted.render({ noteId: second, onViewReady });
    expect(views[1]).toBeNull();
    const view = views[2];
    expect(view.state.doc.toString()).toBe('deux');
    act(() => {
      undo(view);
    });
    expect(getNoteText(first).toString()).toBe('un!');
    act(() => vi.advanceTimersByTime(MODIFICATION_BUMP_MS));
    expect(getNote(first).updatedAt).toBe(T0);
  });

  it('is hidden as it leaves the page, and shown again when it comes back (as the strict mode plays it)', () => {
    const id = noteAt(T0, 'texte');
    const container = document.createElement('div');
    document.body.append(container);
    const root = createRoot(container);
    act(() => root.render(h(StrictMode, null, h(NoteEditor, { noteId: id }))));
    const host = container.querySelector('.editor-host');
    expect(host.hasAttribute('style')).toBe(false);
    expect(host.querySelector('.cm-content')).not.toBeNull();
    act(() => root.unmount());
    expect(host.style.display).toBe('none');
    container.remove();
  });
});
