// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import { boardsMap, workspaceDoc } from '../workspace/doc.js';
import { mountForTest } from '../ui/test-mount.js';
import { KanbanView } from './KanbanView.jsx';

let mounted;
beforeEach(() => {
  localStorage.clear();
  workspaceDoc.transact(() => {
    for (const key of [...boardsMap.keys()]) boardsMap.delete(key);
  });
});
afterEach(() => mounted?.unmount());

let run = 0;
/**
 * Two boards made elsewhere (as stored by an earlier page), the older first, with ids new to the
 * document: a record from a fresh document under a key deleted here could read as still deleted.
 */
function storedBoards() {
  run += 1;
  const ids = { old: `ancien-${run}`, recent: `recent-${run}` };
  const doc = new Y.Doc();
  doc.transact(() => {
    for (const [id, name, createdAt] of [[ids.old, 'Ancien', 1_000], [ids.recent, 'Récent', 2_000]]) {
      const board = new Y.Map();
      board.set('id', id);
      board.set('name', name);
      board.set('createdAt', createdAt);
      board.set('columns', new Y.Array());
      doc.getMap('boards').set(id, board);
    }
  });
  return { ids, update: Y.encodeStateAsUpdate(doc) };
}

const selectedTab = () => document.querySelector('.kanban-tab.active')?.textContent;

describe('KanbanView board choice', () => {
  it('shows the last board once the stored boards arrive after the first render', () => {
    const { ids, update } = storedBoards();
    localStorage.setItem('orvanne.lastBoard', ids.recent);
    mounted = mountForTest(<KanbanView onOpenNote={() => {}} />);
    expect(document.querySelector('.kanban-view .empty-card')).not.toBeNull();
    act(() => Y.applyUpdate(workspaceDoc, update));
    expect(selectedTab()).toBe('Récent');
    expect(localStorage.getItem('orvanne.lastBoard')).toBe(ids.recent);
  });

  it('shows and remembers the oldest board when the last one is gone', () => {
    localStorage.setItem('orvanne.lastBoard', 'effacé');
    const { ids, update } = storedBoards();
    act(() => Y.applyUpdate(workspaceDoc, update));
    mounted = mountForTest(<KanbanView onOpenNote={() => {}} />);
    expect(selectedTab()).toBe('Ancien');
    expect(localStorage.getItem('orvanne.lastBoard')).toBe(ids.old);
  });
});
