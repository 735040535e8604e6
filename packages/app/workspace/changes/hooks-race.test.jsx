// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { expect, it, vi } from 'vitest';
import { createNote, listNotes, workspaceDoc } from '../notes/store.js';
import { useContentVersion, useWorkspaceVersion } from './hooks.js';
import { workspacePersistence } from '../persistence/persistence.js';

vi.hoisted(() => {
  globalThis.indexedDB ??= {};
});
vi.mock('../persistence/local-database.js', () => import('../persistence/persistence-stand-in.fixture.js'));

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

it('shows the stored notes that arrive between the first render and the subscription', () => {
  vi.useFakeTimers();
  const seen = [];
  let loaded = false;
  function Probe() {
    useWorkspaceVersion();
    const content = useContentVersion();
    seen.push({ titles: listNotes().map((n) => n.title), content });
    if (!loaded) {
      // The stored state lands after this render, before the effects subscribe.
      loaded = true;
      workspaceDoc.transact(() => createNote({ title: 'Gardée', content: 'texte' }));
      workspacePersistence.finishLoading();
    }
    return null;
  }
  const root = createRoot(document.createElement('div'));
  act(() => root.render(createElement(Probe)));
  act(() => vi.advanceTimersByTime(300));
  expect(seen[0].titles).toEqual([]);
  expect(seen.at(-1)).toEqual({ titles: ['Gardée'], content: 1 });
  act(() => root.unmount());
});
