// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { beforeEach, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { LocalDatabase } from './local-database.js';
import { UNSAVED_UPDATES_KEY, guardUnsavedUpdates, restoreUnsavedUpdates } from './unsaved-updates.js';

function openDoc(name) {
  const doc = new Y.Doc();
  const persistence = new LocalDatabase(name, doc);
  const guard = guardUnsavedUpdates(persistence, doc);
  return { doc, persistence, guard };
}

beforeEach(() => localStorage.clear());

it('forgets a change once the database has committed it', async () => {
  const { doc, persistence, guard } = openDoc('guard-commit');
  await persistence.whenSynced;
  doc.getText('t').insert(0, 'abc');
  expect(guard.pendingCount()).toBe(1);
  await vi.waitFor(() => expect(guard.pendingCount()).toBe(0), { timeout: 60_000 });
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

it('keeps a change the database could no longer store, for the next start', async () => {
  const { doc, persistence, guard } = openDoc('guard-closed');
  await persistence.whenSynced;
  // Another page upgrades the database: this page's connection closes.
  const upgrade = indexedDB.open('guard-closed', 2);
  await new Promise((resolve) => {
    upgrade.onsuccess = resolve;
  });
  upgrade.result.close();
  doc.getText('t').insert(0, 'après la fermeture');
  expect(await persistence.whenStored()).toBe(false);
  expect(guard.pendingCount()).toBe(1);
  window.dispatchEvent(new Event('pagehide'));

  const next = new Y.Doc();
  restoreUnsavedUpdates(next);
  expect(next.getText('t').toString()).toBe('après la fermeture');
});

it.each([
  ['text that is not base64', '%%% pas du base64 %%%'],
  ['base64 of a truncated update', btoa('\x01\x01')],
  ['an empty value', ''],
])('drops kept changes that cannot be read (%s) once, instead of failing at every start', (_, stored) => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  try {
    localStorage.setItem(UNSAVED_UPDATES_KEY, stored);
    const doc = new Y.Doc();
    restoreUnsavedUpdates(doc);
    expect(localStorage.getItem(UNSAVED_UPDATES_KEY)).toBeNull();
    expect(error).toHaveBeenCalledTimes(1);

    restoreUnsavedUpdates(new Y.Doc());
    expect(error).toHaveBeenCalledTimes(1);
  } finally {
    error.mockRestore();
  }
});
