import 'fake-indexeddb/auto';
import { beforeAll, expect, it } from 'vitest';
import * as Y from 'yjs';
import { IndexeddbPersistence } from 'y-indexeddb';
import { createNote, workspaceDoc } from '../notes/store.js';
import { startPersistence, WORKSPACE_DB_NAME, whenSynced, workspacePersistence } from './persistence.js';

// As the page's start-up does.
beforeAll(() => startPersistence());

/** The stored workspace as a new page finds it, once it holds the note `id` (the write is not awaited). */
async function reopenedWith(id) {
  for (;;) {
    const reopened = new Y.Doc();
    const again = new IndexeddbPersistence(WORKSPACE_DB_NAME, reopened);
    await again.whenSynced;
    if (reopened.getMap('notes').has(id)) return { reopened, again };
    await again.destroy();
  }
}

it('stores every change so that a new page finds it', async () => {
  await whenSynced;
  const id = createNote({ title: 'Gardée', content: 'texte' });
  const { reopened, again } = await reopenedWith(id);
  expect(reopened.getMap('notes').get(id).get('title')).toBe('Gardée');
  expect(reopened.getMap('contents').get(id).toString()).toBe('texte');
  await again.destroy();
  expect(workspacePersistence.name).toBe('orvanne-notes-workspace');
  expect(workspaceDoc).toBe(workspacePersistence.doc);
});
