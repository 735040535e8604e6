import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { IndexeddbPersistence } from 'y-indexeddb';
import { COMPACT_AT, LocalDatabase, MERGE_FROM } from './local-database.js';
import { idbRequest, storedRecords, typedEdits } from './stored-database.fixture.js';

let dbCount = 0;
const freshName = () => `local-database-${++dbCount}`;

const providers = {
  'y-indexeddb': (name, doc) => new IndexeddbPersistence(name, doc),
  LocalDatabase: (name, doc) => new LocalDatabase(name, doc),
};

/** Opens `name` with the given provider on a fresh document and waits for the stored state. */
async function load(kind, name) {
  const doc = new Y.Doc();
  const provider = providers[kind](name, doc);
  await provider.whenSynced;
  return { doc, provider };
}

/** A database laid out by y-indexeddb itself, holding `records` after its own first record. */
async function databaseWith(name, records) {
  const { provider } = await load('y-indexeddb', name);
  await provider.destroy();
  const db = await idbRequest(indexedDB.open(name));
  const tx = db.transaction('updates', 'readwrite');
  for (const record of records) tx.objectStore('updates').add(record);
  await new Promise((resolve) => {
    tx.oncomplete = resolve;
  });
  db.close();
}

/** The updates a document sends while `edit` runs, one per transaction. */
function updatesOf(edit) {
  const doc = new Y.Doc();
  const updates = [];
  doc.on('update', (update) => updates.push(update));
  edit(doc);
  return updates;
}

/** Some content with insertions, a deletion and a map, written as several updates. */
function writeContent(doc) {
  doc.getText('t').insert(0, 'Bonjour le monde');
  doc.getText('t').delete(8, 3);
  doc.getMap('notes').set('n1', 'Première');
  doc.getText('t').insert(doc.getText('t').length, ' entier');
}
const contentOf = (doc) => ({ text: doc.getText('t').toString(), notes: doc.getMap('notes').toJSON() });
const CONTENT = { text: 'Bonjour monde entier', notes: { n1: 'Première' } };

const open = [];
afterEach(async () => {
  await Promise.all(open.splice(0).map((p) => p.destroy()));
});
const kept = (loaded) => {
  open.push(loaded.provider);
  return loaded;
};

describe('the stored format', () => {
  it.each([
    ['y-indexeddb', 'LocalDatabase'],
    ['LocalDatabase', 'y-indexeddb'],
    ['LocalDatabase', 'LocalDatabase'],
  ])('what %s stores, %s loads', async (writer, reader) => {
    const name = freshName();
    const written = await load(writer, name);
    writeContent(written.doc);
    if (written.provider instanceof LocalDatabase) expect(await written.provider.whenStored()).toBe(true);
    // y-indexeddb's writes are committed before a connection opened later reads the store.
    await storedRecords(name);
    await written.provider.destroy();

    const { doc } = kept(await load(reader, name));
    expect(contentOf(doc)).toEqual(CONTENT);
  });

  it('applies the stored records as its own changes and writes nothing back at load', async () => {
    const name = freshName();
    await databaseWith(name, updatesOf(writeContent));
    const before = await storedRecords(name);

    const doc = new Y.Doc();
    const origins = new Set();
    doc.on('update', (_update, origin) => origins.add(origin));
    const provider = new LocalDatabase(name, doc);
    open.push(provider);
    await provider.whenSynced;
    expect(await provider.whenStored()).toBe(true);

    expect([...origins]).toEqual([provider]);
    expect(contentOf(doc)).toEqual(CONTENT);
    expect(await storedRecords(name)).toHaveLength(before.length);
  });
});

// A small deterministic generator, so that the "random" record is the same at every run.
function noise(length, seed) {
  let state = seed;
  return Uint8Array.from({ length }, () => {
    state = (state * 1103515245 + 12345) & 0x7fffffff;
    return state & 0xff;
  });
}

describe('a damaged record', () => {
  const [lost] = updatesOf((doc) => doc.getText('t').insert(0, 'perdu'));
  const damaged = [
    ['a truncated update', lost.subarray(0, Math.floor(lost.length / 2))],
    ['random bytes', noise(64, 2)],
    ['an empty array', new Uint8Array(0)],
    ['a string', 'pas une mise à jour'],
    ['an object', { update: [1, 2, 3] }],
    ['an array buffer', new ArrayBuffer(8)],
  ];

  it.each(damaged)('in the middle of good ones (%s): the rest loads, it is reported once, later edits stay', async (_, record) => {
    const name = freshName();
    const [before, after, title] = updatesOf((doc) => {
      doc.getText('t').insert(0, 'avant');
      doc.getText('t').insert(5, ' après');
      doc.getMap('notes').set('n1', 'Gardée');
    });
    await databaseWith(name, [before, record, after, title]);

    const first = await load('LocalDatabase', name);
    expect(first.doc.getText('t').toString()).toBe('avant après');
    expect(first.doc.getMap('notes').get('n1')).toBe('Gardée');
    expect(first.provider.skippedRecords).toBe(1);

    first.doc.getText('t').insert(first.doc.getText('t').length, ' et ensuite');
    expect(await first.provider.whenStored()).toBe(true);
    await first.provider.destroy();

    const second = kept(await load('LocalDatabase', name));
    expect(second.doc.getText('t').toString()).toBe('avant après et ensuite');
    expect(second.provider.skippedRecords).toBe(0);
    // The damaged record is gone: even the library, which stops at one, reads everything now.
    const library = kept(await load('y-indexeddb', name));
    expect(library.doc.getText('t').toString()).toBe('avant après et ensuite');
    expect((await storedRecords(name)).every((r) => r instanceof Uint8Array)).toBe(true);
  });
});

describe('storing', () => {
  it.each([
    ['made before the database has opened', (doc) => doc.getText('t').insert(0, 'tôt')],
    ['already in the document when the copy is created', null],
  ])('keeps changes %s', async (_, editAfterCreate) => {
    const name = freshName();
    const doc = new Y.Doc();
    if (!editAfterCreate) doc.getText('t').insert(0, 'tôt');
    const provider = new LocalDatabase(name, doc);
    editAfterCreate?.(doc);
    expect(await provider.whenStored()).toBe(true);
    await provider.destroy();

    const { doc: reopened } = kept(await load('LocalDatabase', name));
    expect(reopened.getText('t').toString()).toBe('tôt');
  });

  it(`writes the whole state as one record once ${COMPACT_AT} are stored, keeping the content`, async () => {
    const name = freshName();
    const { doc, provider } = kept(await load('LocalDatabase', name));
    const text = doc.getText('t');
    let expected = '';
    await typedEdits(provider, COMPACT_AT + 20, (i) => {
      text.insert(text.length, `${i},`);
      expected += `${i},`;
    });
    text.delete(0, 2);
    expected = expected.slice(2);
    // Every edit committed first: the store holds one record again only once it has been compacted.
    expect(await provider.whenStored()).toBe(true);
    expect((await storedRecords(name)).length).toBeGreaterThan(COMPACT_AT);
    await vi.waitFor(async () => expect(await storedRecords(name)).toHaveLength(1), { timeout: 20_000, interval: 50 });
    expect(await provider.whenStored()).toBe(true);

    for (const reader of ['LocalDatabase', 'y-indexeddb']) {
      const { doc: reopened } = kept(await load(reader, name));
      expect(reopened.getText('t').toString()).toBe(expected);
    }
  });

  it('reports a database that cannot be opened, and stores nothing', async () => {
    const spy = vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw new DOMException('Stockage refusé', 'SecurityError');
    });
    try {
      const doc = new Y.Doc();
      const provider = new LocalDatabase(freshName(), doc);
      open.push(provider);
      await expect(provider.whenFailed).resolves.toBeInstanceOf(Error);
      doc.getText('t').insert(0, 'en mémoire');
      expect(await provider.whenStored()).toBe(false);
      expect(provider.synced).toBe(false);
    } finally {
      spy.mockRestore();
    }
  });
});

describe('loading without work for nothing', () => {
  it('makes yjs encode nothing for its own listeners while the stored state is applied', async () => {
    const name = freshName();
    await databaseWith(name, updatesOf(writeContent));
    const doc = new Y.Doc();
    const emit = vi.spyOn(doc, 'emit');
    const provider = kept({ doc, provider: new LocalDatabase(name, doc) }).provider;
    provider.on('change', () => {});
    await provider.whenSynced;
    expect(contentOf(doc)).toEqual(CONTENT);
    expect(emit.mock.calls.filter(([event]) => event === 'update')).toEqual([]);

    // Later changes are stored, and handed on, as ever.
    const changes = [];
    provider.on('change', (update) => changes.push(update));
    doc.getText('t').insert(0, '!');
    expect(changes).toHaveLength(1);
    expect(await provider.whenStored()).toBe(true);
  });

  it('stores a change that an observer makes while the stored state is applied', async () => {
    const name = freshName();
    await databaseWith(name, updatesOf(writeContent));
    const doc = new Y.Doc();
    doc.getMap('notes').observe(() => {
      if (!doc.getMap('seen').has('notes')) doc.getMap('seen').set('notes', 'vues');
    });
    const provider = new LocalDatabase(name, doc);
    await provider.whenSynced;
    expect(await provider.whenStored()).toBe(true);
    await provider.destroy();

    const { doc: reopened } = kept(await load('LocalDatabase', name));
    expect(reopened.getMap('seen').get('notes')).toBe('vues');
    expect(contentOf(reopened)).toEqual(CONTENT);
  });
});

describe('compaction after a failed write', () => {
  it('writes the document, which alone holds the change whose write failed', async () => {
    const name = freshName();
    const { doc, provider } = kept(await load('LocalDatabase', name));
    const text = doc.getText('t');
    const add = vi.spyOn(IDBObjectStore.prototype, 'add').mockImplementationOnce(() => {
      throw new DOMException('Plus de place', 'QuotaExceededError');
    });
    text.insert(0, 'perdue ?');
    add.mockRestore();
    await typedEdits(provider, COMPACT_AT, () => text.insert(text.length, '.'));
    expect(await provider.whenStored()).toBe(false);
    await vi.waitFor(async () => expect(await storedRecords(name)).toHaveLength(1), { timeout: 20_000, interval: 50 });
    expect(await provider.whenStored()).toBe(true);

    const { doc: reopened } = kept(await load('LocalDatabase', name));
    expect(reopened.getText('t').toString()).toBe(`perdue ?${'.'.repeat(COMPACT_AT)}`);
  });
});


/** Counts the read-write transactions opened from now on, and the most that were pending at once. */
function watchWrites() {
  const real = IDBDatabase.prototype.transaction;
  const writes = { opened: 0, pending: 0, most: 0, completed: 0 };
  const spy = vi.spyOn(IDBDatabase.prototype, 'transaction').mockImplementation(function transaction(...args) {
    const tx = real.apply(this, args);
    if (args[1] === 'readwrite') {
      writes.opened += 1;
      writes.pending += 1;
      writes.most = Math.max(writes.most, writes.pending);
      const end = () => {
        writes.pending -= 1;
        writes.completed += 1;
      };
      tx.addEventListener('complete', end);
      tx.addEventListener('abort', end);
    }
    return tx;
  });
  open.push({ destroy: () => spy.mockRestore() });
  return writes;
}

/** `count` one-word insertions of another device, one update each, as the relay hands them on. */
function remoteBurst(count) {
  return updatesOf((doc) => {
    const text = doc.getText('t');
    for (let i = 0; i < count; i += 1) text.insert(0, `mot${i} `);
  });
}
const burstWords = (count) => Array.from({ length: count }, (_, i) => `mot${i} `).reverse().join('');
const nextTask = () => new Promise((resolve) => setImmediate(resolve));

describe('a burst of updates', () => {
  it.each([200, 650, 2000])('of %i is written in two transactions, the next keystroke with it', async (count) => {
    const name = freshName();
    const { doc, provider } = kept(await load('LocalDatabase', name));
    const writes = watchWrites();
    for (const update of remoteBurst(count)) Y.applyUpdate(doc, update, 'relay');
    doc.getText('u').insert(0, 'à moi');
    expect(await provider.whenStored()).toBe(true);
    expect(writes.opened).toBeLessThanOrEqual(2);

    const { doc: reopened } = kept(await load('LocalDatabase', name));
    expect(reopened.getText('t').toString()).toBe(burstWords(count));
    expect(reopened.getText('u').toString()).toBe('à moi');
  });

  it('arriving one update a task never has more than one write waiting, and a keystroke after it commits second', async () => {
    const name = freshName();
    const { doc, provider } = kept(await load('LocalDatabase', name));
    const writes = watchWrites();
    for (const update of remoteBurst(650)) {
      Y.applyUpdate(doc, update, 'relay');
      await nextTask();
    }
    expect(writes.most).toBe(1);
    const before = writes.completed;
    doc.getText('u').insert(0, 'à moi');
    expect(await provider.whenStored()).toBe(true);
    expect(writes.completed - before).toBeLessThanOrEqual(2);

    const { doc: reopened } = kept(await load('LocalDatabase', name));
    expect(reopened.getText('t').toString()).toBe(burstWords(650));
    expect(reopened.getText('u').toString()).toBe('à moi');
  });

  it('is written whole when the copy is closed while it waits', async () => {
    const name = freshName();
    const { doc, provider } = await load('LocalDatabase', name);
    for (const update of remoteBurst(300)) Y.applyUpdate(doc, update, 'relay');
    await provider.destroy();

    const { doc: reopened } = kept(await load('LocalDatabase', name));
    expect(reopened.getText('t').toString()).toBe(burstWords(300));
  });

  it.each([
    [MERGE_FROM - 1, MERGE_FROM],
    [MERGE_FROM, 2],
  ])('of %i waiting updates is stored in %i records', async (waiting, records) => {
    const name = freshName();
    const { doc, provider } = kept(await load('LocalDatabase', name));
    const before = (await storedRecords(name)).length;
    for (const update of remoteBurst(waiting + 1)) Y.applyUpdate(doc, update, 'relay');
    expect(await provider.whenStored()).toBe(true);
    expect(await storedRecords(name)).toHaveLength(before + records);
    const { doc: reopened } = kept(await load('LocalDatabase', name));
    expect(reopened.getText('t').toString()).toBe(burstWords(waiting + 1));
  });

  it('counts a write that fails inside a batch, and writes the rest of the batch', async () => {
    const name = freshName();
    const { doc, provider } = kept(await load('LocalDatabase', name));
    const before = (await storedRecords(name)).length;
    const [first, ...rest] = remoteBurst(3);
    Y.applyUpdate(doc, first, 'relay');
    const add = vi.spyOn(IDBObjectStore.prototype, 'add').mockImplementationOnce(() => {
      throw new DOMException('Plus de place', 'QuotaExceededError');
    });
    for (const update of rest) Y.applyUpdate(doc, update, 'relay');
    expect(await provider.whenStored()).toBe(false);
    add.mockRestore();
    // The first and the third update are stored; the second lives in the document only.
    expect(await storedRecords(name)).toHaveLength(before + 2);
  });
});
