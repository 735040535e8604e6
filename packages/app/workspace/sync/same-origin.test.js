// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { IndexeddbPersistence } from 'y-indexeddb';

// Each provider made, with how many notes the document held when it was made.
const made = vi.hoisted(() => []);
vi.mock('y-websocket', () => ({
  WebsocketProvider: class {
    constructor(url, room, doc) {
      made.push({ url, notes: doc.getMap('notes').size });
    }
    on() {}
    destroy() {}
  },
}));

const WORKSPACE_DB = 'orvanne-notes-workspace';

/** A stored workspace of `count` notes, as an earlier page left it. */
async function storedWorkspace(count) {
  const doc = new Y.Doc();
  const stored = new IndexeddbPersistence(WORKSPACE_DB, doc);
  await stored.whenSynced;
  doc.transact(() => {
    for (let i = 0; i < count; i += 1) doc.getMap('notes').set(`n${i}`, `Note ${i}`);
  });
  await stored.destroy();
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

it('connects to the page’s own server only once the stored state is in the document', async () => {
  await storedWorkspace(50);
  const { startPersistence, whenSynced } = await import('../persistence/persistence.js');
  const { connectSameOriginWhenLoaded } = await import('./start.js');
  const { isSameOriginConnection } = await import('./connection.js');
  startPersistence();
  connectSameOriginWhenLoaded({ renewSession: async () => 'renewed' });
  // The stored settings stop applying at once, before the provider exists.
  expect(isSameOriginConnection()).toBe(true);
  expect(made).toEqual([]);
  await whenSynced;
  // Not in the task that loaded the state nor the next one: the frame listing the notes comes first.
  await flush();
  expect(made).toEqual([]);
  await vi.waitFor(() => expect(made).toEqual([{ url: `ws://${location.host}`, notes: 50 }]), { timeout: 60_000 });
});

it('makes no provider when the page signs out before the state has loaded', async () => {
  made.length = 0;
  const { connectSameOrigin, stopSync } = await import('./connection.js');
  let load;
  connectSameOrigin({ ready: new Promise((resolve) => (load = resolve)) });
  stopSync();
  load();
  await flush();
  expect(made).toEqual([]);
  connectSameOrigin({ ready: Promise.reject(new Error('base indisponible')) });
  await flush();
  expect(made).toHaveLength(1);
});
