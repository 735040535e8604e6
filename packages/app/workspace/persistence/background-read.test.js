import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { idbRequest, storedRecords } from './stored-database.fixture.js';
import { installWorkerStandIn, removeWorkerStandIn } from './worker-stand-in.fixture.js';

let dbCount = 0;
const freshName = () => `background-read-${++dbCount}`;

/** A database in the stored layout holding `records` in order. */
async function databaseWith(name, records) {
  const opening = indexedDB.open(name);
  opening.onupgradeneeded = () => {
    opening.result.createObjectStore('updates', { autoIncrement: true });
    opening.result.createObjectStore('custom');
  };
  const db = await idbRequest(opening);
  const tx = db.transaction('updates', 'readwrite');
  for (const record of records) tx.objectStore('updates').add(record);
  await new Promise((resolve) => {
    tx.oncomplete = resolve;
  });
  db.close();
}

/** The updates of some notes and a text edited over several transactions. */
function contentUpdates() {
  const doc = new Y.Doc();
  const updates = [];
  doc.on('update', (update) => updates.push(update));
  const text = new Y.Text();
  doc.getMap('contents').set('n1', text);
  text.insert(0, 'Bonjour le monde');
  text.delete(8, 3);
  doc.getMap('notes').set('n1', 'Première');
  doc.getMap('notes').set('n2', 'Deuxième');
  text.insert(text.length, ' entier');
  return updates;
}

/** Loads `name` into a fresh document: its whole state, what the load reported, and the records left. */
async function loaded(name, options) {
  const { LocalDatabase } = await import('./local-database.js');
  const doc = new Y.Doc();
  const database = new LocalDatabase(name, doc, options);
  await database.whenSynced;
  await database.whenStored();
  const result = { state: Y.encodeStateAsUpdate(doc), skipped: database.skippedRecords };
  await database.destroy();
  return { ...result, records: await storedRecords(name) };
}

/** A new database holding `records`, by its name. */
async function storedDatabase(records) {
  const name = freshName();
  await databaseWith(name, records);
  return name;
}

/** What a load reading `records` on the page thread gives; the modules start afresh after it. */
async function loadedOnThisThread(records) {
  const result = await loaded(await storedDatabase(records));
  vi.resetModules();
  return result;
}

const installReader = (options) =>
  installWorkerStandIn('stored-records-worker.js', () => import('./stored-records-worker.js'), options);

afterEach(() => {
  removeWorkerStandIn();
  vi.resetModules();
});

const updates = contentUpdates();
const STORED = [
  ['no records', []],
  ['the records of several edits', updates],
  ['a record that is no update', [...updates.slice(0, 2), new Uint8Array([255, 1, 2]), ...updates.slice(2)]],
  ['a record that is no bytes', [updates[0], 'pas une mise à jour', { texte: 'non' }, ...updates.slice(1)]],
];

describe('reading the stored records in a worker at start', () => {
  it.each(STORED)('loads %s into the document the page-thread read gives', async (_, records) => {
    const onThisThread = await loadedOnThisThread(records);
    const created = await installReader();
    const there = await storedDatabase(records);
    const inWorker = await loaded(there);

    expect(created).toHaveLength(1);
    expect(created[0].options).toEqual({ type: 'module' });
    // The worker did the reading: it answered with the records, not with an error.
    expect(created.answers.map((answer) => Object.keys(answer))).toEqual([['id', 'done']]);
    // Its one job answered, the worker is ended.
    expect(created[0].terminated).toBe(true);
    expect(inWorker).toEqual(onThisThread);
  });

  it('also applies a record another page stored after the worker read', async () => {
    const [late, ...first] = [updates.at(-1), ...updates.slice(0, -1)];
    const onThisThread = await loadedOnThisThread([...first, late]);
    await installReader();
    const there = await storedDatabase(first);
    // The worker's answer reaches the page only once the other page's record is stored.
    const post = globalThis.self.postMessage;
    globalThis.self.postMessage = (data, transfer) => {
      databaseWith(there, [late]).then(() => post(data, transfer));
    };
    expect(await loaded(there)).toEqual(onThisThread);
  });

  it('reads on the page thread, starting no worker, when asked to', async () => {
    const records = STORED[1][1];
    const onThisThread = await loadedOnThisThread(records);
    const created = await installReader();
    const there = await storedDatabase(records);
    expect(await loaded(there, { readInWorker: false })).toEqual(onThisThread);
    expect(created).toHaveLength(0);
  });

  it.each([
    ['cannot be created', 'construct'],
    ['fails', 'error'],
  ])('reads on the page thread when the worker %s', async (_, failing) => {
    const records = STORED[2][1];
    const onThisThread = await loadedOnThisThread(records);
    await installReader({ failing });
    const there = await storedDatabase(records);
    expect(await loaded(there)).toEqual(onThisThread);
  });
});
