import 'fake-indexeddb/auto';
import { expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { IndexeddbPersistence } from 'y-indexeddb';

const WORKSPACE_DB = 'orvanne-notes-workspace';

/** A workspace database as an earlier page left it, with one unreadable record between two notes. */
async function damagedWorkspace() {
  const library = new IndexeddbPersistence(WORKSPACE_DB, new Y.Doc());
  await library.whenSynced;
  await library.destroy();

  const doc = new Y.Doc();
  const updates = [];
  doc.on('update', (update) => updates.push(update));
  doc.getMap('notes').set('a', 'Avant');
  doc.getMap('notes').set('b', 'Après');
  const request = indexedDB.open(WORKSPACE_DB);
  const db = await new Promise((resolve) => {
    request.onsuccess = () => resolve(request.result);
  });
  const tx = db.transaction('updates', 'readwrite');
  for (const record of [updates[0], new Uint8Array([1, 2]), updates[1]]) tx.objectStore('updates').add(record);
  await new Promise((resolve) => {
    tx.oncomplete = resolve;
  });
  db.close();
}

it('loads the workspace past an unreadable record and reports it at that start only', async () => {
  await damagedWorkspace();

  const first = await import('./persistence.js');
  first.startPersistence();
  await expect(first.localHistoryDamage).resolves.toBe(1);
  expect(first.workspacePersistence.doc.getMap('notes').toJSON()).toEqual({ a: 'Avant', b: 'Après' });
  first.workspacePersistence.doc.getMap('notes').set('c', 'Ensuite');
  expect(await first.workspacePersistence.whenStored()).toBe(true);
  await first.workspacePersistence.destroy();

  vi.resetModules();
  const next = await import('./persistence.js');
  next.startPersistence();
  await next.whenSynced;
  expect(next.workspacePersistence.skippedRecords).toBe(0);
  expect(next.workspacePersistence.doc.getMap('notes').toJSON()).toEqual({ a: 'Avant', b: 'Après', c: 'Ensuite' });
});
