// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { beforeEach, expect, it } from 'vitest';
import * as Y from 'yjs';
import { IndexeddbPersistence } from 'y-indexeddb';
import { UNSAVED_UPDATES_KEY, guardUnsavedUpdates, restoreUnsavedUpdates } from './unsaved-updates.js';

const settle = () => new Promise((r) => setTimeout(r, 30));

function openDoc(name) {
  const doc = new Y.Doc();
  const persistence = new IndexeddbPersistence(name, doc);
  const guard = guardUnsavedUpdates(persistence, doc);
  return { doc, persistence, guard };
}

beforeEach(() => localStorage.clear());

it('forgets a change once the database has committed it', async () => {
  const { doc, persistence, guard } = openDoc('guard-commit');
  await persistence.whenSynced;
  doc.getText('t').insert(0, 'abc');
  expect(guard.pendingCount()).toBe(1);
  await settle();
  expect(guard.pendingCount()).toBe(0);
  window.dispatchEvent(new Event('pagehide'));
  expect(localStorage.getItem(UNSAVED_UPDATES_KEY)).toBeNull();
});

it('keeps the changes of a page hidden before they were committed, for the next start', async () => {
  const { doc, persistence } = openDoc('guard-hide');
  await persistence.whenSynced;
  doc.getText('t').insert(0, 'dernière frappe');
  window.dispatchEvent(new Event('pagehide'));
  expect(localStorage.getItem(UNSAVED_UPDATES_KEY)).not.toBeNull();

  const next = new Y.Doc();
  restoreUnsavedUpdates(next);
  expect(next.getText('t').toString()).toBe('dernière frappe');
  expect(localStorage.getItem(UNSAVED_UPDATES_KEY)).toBeNull();
});
