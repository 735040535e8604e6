import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { storedRecords, typedEdits } from './stored-database.fixture.js';
import { IndexeddbPersistence } from 'y-indexeddb';
import { installWorkerStandIn, removeWorkerStandIn } from './worker-stand-in.fixture.js';

let dbCount = 0;
const freshName = () => `background-compaction-${++dbCount}`;

const installCompactionWorker = (options) =>
  installWorkerStandIn('compaction-worker.js', () => import('./compaction-worker.js'), options);

afterEach(() => {
  removeWorkerStandIn();
  vi.resetModules();
});

/** Writes more edits than the compaction threshold and waits for the one record; returns the expected text. */
async function writeUntilCompacted(name) {
  const { COMPACT_AT, LocalDatabase } = await import('./local-database.js');
  const doc = new Y.Doc();
  const provider = new LocalDatabase(name, doc);
  await provider.whenSynced;
  const text = doc.getText('t');
  await typedEdits(provider, COMPACT_AT + 20, (i) => text.insert(text.length, `${i},`));
  text.delete(0, 2);
  doc.getMap('notes').set('n1', 'Première');
  // Every edit committed first: the store holds one record again only once it has been compacted.
  expect(await provider.whenStored()).toBe(true);
  await vi.waitFor(async () => expect(await storedRecords(name)).toHaveLength(1), { timeout: 20_000, interval: 50 });
  expect(await provider.whenStored()).toBe(true);
  await provider.destroy();
  return { text: text.toString(), notes: { n1: 'Première' }, state: Y.encodeStateVector(doc) };
}

async function loadWith(kind, name) {
  const { LocalDatabase } = await import('./local-database.js');
  const doc = new Y.Doc();
  const provider = kind === 'y-indexeddb' ? new IndexeddbPersistence(name, doc) : new LocalDatabase(name, doc);
  await provider.whenSynced;
  await provider.destroy();
  return { text: doc.getText('t').toString(), notes: doc.getMap('notes').toJSON() };
}

describe('compaction away from the page', () => {
  it('gives in a worker the stored content and format it gives on this thread', async () => {
    const decoded = (record) => {
      const doc = new Y.Doc();
      Y.applyUpdate(doc, record);
      return { text: doc.getText('t').toString(), notes: doc.getMap('notes').toJSON(), state: Y.encodeStateVector(doc) };
    };
    const here = freshName();
    const written = await writeUntilCompacted(here);
    const [mine] = await storedRecords(here);
    // The one record holds everything the document held.
    expect(decoded(mine)).toEqual(written);

    vi.resetModules();
    const created = await installCompactionWorker();
    const inWorker = freshName();
    const writtenThere = await writeUntilCompacted(inWorker);
    expect(created).toHaveLength(1);
    expect(created[0].url).toMatch(/compaction-worker\.js$/);
    expect(created[0].options).toEqual({ type: 'module' });
    // The worker did the work: it answered with the new record, not with an error.
    expect(created.answers).toEqual([{ id: 1, done: { key: expect.any(Number), count: 1 } }]);
    const [theirs] = await storedRecords(inWorker);
    expect(theirs).toBeInstanceOf(Uint8Array);
    expect(decoded(theirs)).toEqual(writtenThere);
    expect({ ...decoded(theirs), state: null }).toEqual({ ...decoded(mine), state: null });
    const { state, ...content } = writtenThere;
    for (const reader of ['LocalDatabase', 'y-indexeddb']) expect(await loadWith(reader, inWorker)).toEqual(content);
  });

  it.each([
    ['cannot be created', 'construct'],
    ['fails', 'error'],
  ])('compacts on this thread when the worker %s', async (_, failing) => {
    await installCompactionWorker({ failing });
    const name = freshName();
    const { state, ...content } = await writeUntilCompacted(name);
    expect(await loadWith('y-indexeddb', name)).toEqual(content);
  });
});
