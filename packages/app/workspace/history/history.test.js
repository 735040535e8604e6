import 'fake-indexeddb/auto';
import * as Y from 'yjs';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  HISTORY_DB_NAME,
  HISTORY_KEEP,
  HISTORY_QUIET_MS,
  HistoryCapture,
  deleteSnapshots,
  listSnapshots,
  saveSnapshot,
} from './history.js';

const contentsOf = async (noteId) => (await listSnapshots(noteId)).map((snapshot) => snapshot.content);

async function clearHistory() {
  const db = await new Promise((resolve, reject) => {
    const request = indexedDB.open(HISTORY_DB_NAME);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  await new Promise((resolve) => {
    const tx = db.transaction('snapshots', 'readwrite');
    tx.objectStore('snapshots').clear();
    tx.oncomplete = resolve;
  });
  db.close();
}

/** Adds a record as another program might have left it. */
async function putRaw(record) {
  const db = await new Promise((resolve) => {
    const request = indexedDB.open(HISTORY_DB_NAME);
    request.onsuccess = () => resolve(request.result);
  });
  await new Promise((resolve) => {
    const tx = db.transaction('snapshots', 'readwrite');
    tx.objectStore('snapshots').add(record);
    tx.oncomplete = resolve;
  });
  db.close();
}

beforeEach(async () => {
  await listSnapshots('ouvre');
  await clearHistory();
});
afterEach(() => vi.useRealTimers());

describe('saveSnapshot and listSnapshots', () => {
  it('lists newest first and skips a text equal to the newest unless forced', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: 1_000 });
    expect(await saveSnapshot('n', 'un')).toBe(true);
    vi.setSystemTime(2_000);
    expect(await saveSnapshot('n', 'deux')).toBe(true);
    expect(await saveSnapshot('n', 'deux')).toBe(false);
    vi.setSystemTime(3_000);
    expect(await saveSnapshot('n', 'deux', true)).toBe(true);
    const list = await listSnapshots('n');
    expect(list.map(({ noteId, ts, content }) => [noteId, ts, content])).toEqual([
      ['n', 3_000, 'deux'],
      ['n', 2_000, 'deux'],
      ['n', 1_000, 'un'],
    ]);
    expect(await listSnapshots('autre')).toEqual([]);
  });

  it.each([
    ['not forced', false],
    ['forced', true],
  ])('stores no blank text for a note without snapshots (%s), but does once it has one', async (_, force) => {
    expect(await saveSnapshot('n', '  \n ', force)).toBe(false);
    expect(await contentsOf('n')).toEqual([]);
    await saveSnapshot('n', 'texte');
    expect(await saveSnapshot('n', '', force)).toBe(true);
    expect(await contentsOf('n')).toEqual(['', 'texte']);
  });

  it(`keeps the newest ${HISTORY_KEEP} of a note: the 26th drops the oldest, other notes untouched`, async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: 10_000 });
    await saveSnapshot('autre', 'garde');
    for (let i = 1; i <= HISTORY_KEEP + 1; i++) {
      vi.setSystemTime(10_000 + i);
      await saveSnapshot('n', `version ${i}`);
    }
    const kept = await contentsOf('n');
    expect(kept).toHaveLength(HISTORY_KEEP);
    expect(kept[0]).toBe(`version ${HISTORY_KEEP + 1}`);
    expect(kept.at(-1)).toBe('version 2');
    expect(await contentsOf('autre')).toEqual(['garde']);
  });

  it('ignores records of the wrong shape and removes them at the next write', async () => {
    await putRaw({ noteId: 'n', ts: 'hier', content: 'abîmé' });
    await putRaw({ noteId: 'n', ts: 5, content: 42 });
    expect(await listSnapshots('n')).toEqual([]);
    await saveSnapshot('n', 'sain');
    expect(await contentsOf('n')).toEqual(['sain']);
    await deleteSnapshots('n');
    expect(await contentsOf('n')).toEqual([]);
  });

  it('deletes every snapshot of one note, also after writes queued before the deletion', async () => {
    await saveSnapshot('autre', 'reste');
    const writes = [saveSnapshot('n', 'a'), saveSnapshot('n', 'b')];
    const deleted = deleteSnapshots('n');
    await Promise.all([...writes, deleted]);
    expect(await contentsOf('n')).toEqual([]);
    expect(await contentsOf('autre')).toEqual(['reste']);
  });
});

describe('a history database that cannot be opened', () => {
  it('lists nothing and stores nothing, and the failed opening is kept', async () => {
    vi.resetModules();
    const open = vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw new Error('refusé');
    });
    try {
      const history = await import('./history.js');
      expect(await history.saveSnapshot('n', 'texte')).toBe(false);
      expect(await history.listSnapshots('n')).toEqual([]);
      expect(await history.deleteSnapshots('n')).toBe(false);
      expect(open).toHaveBeenCalledTimes(1);
    } finally {
      open.mockRestore();
      vi.resetModules();
    }
  });
});

describe('HistoryCapture', () => {
  let doc;
  let contents;
  let capture;
  let save;
  let forget;

  function addText(id, text = '') {
    const ytext = new Y.Text();
    if (text) ytext.insert(0, text);
    contents.set(id, ytext);
    return ytext;
  }

  beforeEach(() => {
    vi.useFakeTimers();
    doc = new Y.Doc();
    contents = doc.getMap('contents');
    save = vi.fn();
    forget = vi.fn();
    capture = new HistoryCapture(contents, { save, forget });
  });
  afterEach(() => capture.destroy());

  it('snapshots each changed note once, a minute after the last change anywhere', () => {
    const a = addText('a', 'A');
    const b = addText('b', 'B');
    addText('c', 'C');
    a.insert(1, '1');
    vi.advanceTimersByTime(HISTORY_QUIET_MS - 1000);
    b.insert(1, '2');
    a.insert(2, '3');
    vi.advanceTimersByTime(HISTORY_QUIET_MS - 1);
    expect(save).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(save.mock.calls).toEqual([
      ['a', 'A13'],
      ['b', 'B2'],
    ]);
    vi.advanceTimersByTime(HISTORY_QUIET_MS * 2);
    expect(save).toHaveBeenCalledTimes(2);
  });

  it('marks no note when a text is added, yet restarts the quiet time', () => {
    const a = addText('a', 'A');
    a.insert(1, '!');
    vi.advanceTimersByTime(HISTORY_QUIET_MS - 10);
    addText('nouvelle');
    vi.advanceTimersByTime(HISTORY_QUIET_MS - 1);
    expect(save).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(save.mock.calls).toEqual([['a', 'A!']]);
  });

  it('gives a note deleted while its capture is pending no snapshot, and forgets its snapshots', () => {
    const a = addText('a', 'A');
    const b = addText('b', 'B');
    a.insert(1, '1');
    b.insert(1, '2');
    doc.transact(() => contents.delete('a'));
    expect(forget.mock.calls).toEqual([['a']]);
    vi.advanceTimersByTime(HISTORY_QUIET_MS);
    expect(save.mock.calls).toEqual([['b', 'B2']]);
  });

  it('stops observing once destroyed', () => {
    const a = addText('a', 'A');
    a.insert(1, '1');
    capture.destroy();
    a.insert(2, '2');
    vi.advanceTimersByTime(HISTORY_QUIET_MS * 2);
    expect(save).not.toHaveBeenCalled();
  });
});

describe('the capture of the workspace with its database', () => {
  it('stores one snapshot per changed note, and deleting a note deletes its snapshots', async () => {
    const store = await import('../notes/store.js');
    const { clearWorkspace } = await import('../notes/test-fixture.js');
    const history = await import('./history.js');
    clearWorkspace();
    const capture = history.startHistoryCapture();
    try {
      const keep = store.createNote({ title: 'Garde', content: 'un' });
      const gone = store.createNote({ title: 'Part', content: 'deux' });
      store.getNoteText(keep).insert(2, '!');
      store.getNoteText(gone).insert(4, '?');
      history.captureChangedNotes();
      await vi.waitFor(async () => expect((await history.listSnapshots(gone)).length).toBe(1), { timeout: 60_000 });
      expect((await history.listSnapshots(keep)).map((s) => s.content)).toEqual(['un!']);
      store.deleteNote(gone);
      await vi.waitFor(async () => expect(await history.listSnapshots(gone)).toEqual([]), { timeout: 60_000 });
      expect((await history.listSnapshots(keep)).length).toBe(1);
    } finally {
      capture.destroy();
    }
  });
});

describe('forgetHistory', () => {
  it('deletes the stored snapshots, and the page stores none afterwards', async () => {
    vi.resetModules();
    const history = await import('./history.js');
    await history.saveSnapshot('n', 'secret');
    expect(await history.forgetHistory()).toBe(true);
    expect(await history.saveSnapshot('n', 'après')).toBe(false);
    vi.resetModules();
    const reopened = await import('./history.js');
    expect(await reopened.listSnapshots('n')).toEqual([]);
    vi.resetModules();
  });
});
