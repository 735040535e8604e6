// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { boardsMap, createFolder, createNote, getNoteText, touchNote, updateNote } from '../notes/store.js';
import { useBoardsVersion, useContentVersion, useTreeVersion, useWorkspaceVersion } from './hooks.js';
import { workspacePersistence } from '../persistence/persistence.js';

// The database is played by a stand-in whose "synced" moment the test chooses.
vi.hoisted(() => {
  globalThis.indexedDB ??= {};
});
vi.mock('../persistence/local-database.js', () => import('../persistence/persistence-stand-in.fixture.js'));

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

/** Mounts one probe per hook and counts the renders each one causes. */
function mountProbes() {
  const renders = { workspace: 0, content: 0, boards: 0 };
  const probe = (name, hook) =>
    function Probe() {
      hook();
      renders[name] += 1;
      return null;
    };
  const container = document.createElement('div');
  const root = createRoot(container);
  act(() => {
    root.render([
      createElement(probe('workspace', useWorkspaceVersion), { key: 'w' }),
      createElement(probe('content', useContentVersion), { key: 'c' }),
      createElement(probe('boards', useBoardsVersion), { key: 'b' }),
    ]);
  });
  const reset = () => Object.keys(renders).forEach((k) => (renders[k] = 0));
  reset();
  return { renders, reset, unmount: () => act(() => root.unmount()) };
}

let mounted;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  vi.useRealTimers();
});

describe('change hooks', () => {
  it('re-render once when the stored state loads, only for components mounted before', () => {
    vi.useFakeTimers();
    mounted = mountProbes();
    act(() => workspacePersistence.finishLoading());
    expect(mounted.renders).toEqual({ workspace: 1, content: 0, boards: 0 });
    act(() => vi.advanceTimersByTime(300));
    expect(mounted.renders).toEqual({ workspace: 1, content: 1, boards: 0 });
    const later = mountProbes();
    act(() => vi.advanceTimersByTime(300));
    expect(later.renders).toEqual({ workspace: 0, content: 0, boards: 0 });
    later.unmount();
  });

  it('follows renames at once, debounces typing and keeps boards apart', () => {
    vi.useFakeTimers();
    const id = createNote({ title: 'A' });
    mounted = mountProbes();
    act(() => updateNote(id, { title: 'B' }));
    expect(mounted.renders).toEqual({ workspace: 1, content: 0, boards: 0 });

    mounted.reset();
    for (let i = 0; i < 10; i++) {
      act(() => getNoteText(id).insert(0, 'x'));
      act(() => vi.advanceTimersByTime(100));
    }
    expect(mounted.renders.content).toBe(0);
    act(() => vi.advanceTimersByTime(200));
    expect(mounted.renders).toEqual({ workspace: 0, content: 1, boards: 0 });

    mounted.reset();
    act(() => {
      const board = new Y.Map();
      board.set('name', 'Projet');
      boardsMap.set('b1', board);
    });
    expect(mounted.renders).toEqual({ workspace: 0, content: 0, boards: 1 });
  });

  it.each([
    ['a rename', (id) => updateNote(id, { title: 'Renommée' }), 1],
    ['a move to a folder', (id) => updateNote(id, { folderId: createFolder('Dossier') }), 1],
    ['a new note', () => createNote({ title: 'Autre' }), 1],
    ['a modification-time bump', (id) => touchNote(id), 0],
    ['an edit of the text', (id) => getNoteText(id).insert(0, 'x'), 0],
  ])('re-renders tree subscribers for %s: %i time(s)', (_, change, expected) => {
    const id = createNote({ title: 'A' });
    let renders = 0;
    function Probe() {
      useTreeVersion();
      renders += 1;
      return null;
    }
    const root = createRoot(document.createElement('div'));
    act(() => root.render(createElement(Probe)));
    renders = 0;
    act(() => change(id));
    expect(renders).toBe(expected);
    act(() => root.unmount());
  });
});
