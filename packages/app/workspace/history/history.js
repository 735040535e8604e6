/**
 * The version history of the notes on this device: snapshots of each changed note's text, taken a
 * minute after the last change, in a database of their own (neither synced nor mirrored).
 */
import * as Y from 'yjs';
import { contentsMap } from '../document/doc.js';

export const HISTORY_DB_NAME = 'orvanne-history';
const HISTORY_DB_VERSION = 1;
const STORE = 'snapshots';
const NOTE_INDEX = 'noteId';

/** Snapshots kept per note. */
export const HISTORY_KEEP = 25;
/** Quiet time after the last text change before the changed notes are captured. */
export const HISTORY_QUIET_MS = 60_000;

// One opening per page, shared by every request; a failed one stays failed.
let opening = null;

function openHistoryDatabase() {
  if (opening) return opening;
  const pending = new Promise((resolve, reject) => {
    const request = indexedDB.open(HISTORY_DB_NAME, HISTORY_DB_VERSION);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore(STORE, { keyPath: 'key', autoIncrement: true });
      store.createIndex(NOTE_INDEX, NOTE_INDEX);
    };
    request.onsuccess = () => {
      const db = request.result;
      // Another page deleting or upgrading the database: let it, and open afresh next time.
      db.onversionchange = () => {
        db.close();
        if (opening === pending) opening = null;
      };
      resolve(db);
    };
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('history database blocked'));
  });
  opening = pending;
  return pending;
}

/** A stored record as a snapshot, or null when a field has the wrong type. */
function readSnapshot(value) {
  if (value === null || typeof value !== 'object') return null;
  const { key, noteId, ts, content } = value;
  if (typeof key !== 'number' || typeof noteId !== 'string' || typeof content !== 'string') return null;
  if (typeof ts !== 'number' || !Number.isFinite(ts)) return null;
  return { key, noteId, ts, content };
}

const newestFirst = (a, b) => b.ts - a.ts || b.key - a.key;

/** Runs one transaction on the snapshots; resolves what `work` settled on, or `fallback` on any failure. */
async function withSnapshots(mode, fallback, work) {
  try {
    const db = await openHistoryDatabase();
    return await new Promise((resolve) => {
      const tx = db.transaction(STORE, mode);
      let result = fallback;
      work(tx.objectStore(STORE), (value) => {
        result = value;
      });
      tx.oncomplete = () => resolve(result);
      tx.onerror = () => resolve(fallback);
      tx.onabort = () => resolve(fallback);
    });
  } catch {
    return fallback;
  }
}

/** Reads a note's records: the valid snapshots newest first, and the keys of every record. */
function readNoteRecords(store, noteId, then) {
  const request = store.index(NOTE_INDEX).getAll(noteId);
  request.onsuccess = () => {
    const records = request.result ?? [];
    const snapshots = records.map(readSnapshot).filter(Boolean).sort(newestFirst);
    // Records of the wrong shape count as no snapshot; they go at the next trim.
    const damaged = records.filter((record) => !readSnapshot(record) && typeof record?.key === 'number').map((record) => record.key);
    then(snapshots, damaged);
  };
}

/** The note's snapshots, newest first; [] on any failure. */
export function listSnapshots(noteId) {
  return withSnapshots('readonly', [], (store, settle) => readNoteRecords(store, String(noteId), settle));
}

// Each note's writes and deletions run one after the other, so a deletion is never undone by a
// write that started before it.
const noteQueues = new Map();

function inNoteQueue(noteId, task) {
  const run = (noteQueues.get(noteId) ?? Promise.resolve()).then(task);
  noteQueues.set(noteId, run);
  run.then(() => {
    if (noteQueues.get(noteId) === run) noteQueues.delete(noteId);
  });
  return run;
}

/**
 * Stores the text as the note's newest snapshot and keeps the newest `HISTORY_KEEP`. Skipped when
 * the text equals the newest snapshot (unless forced), or is blank while the note has none.
 * Resolves whether a snapshot was stored; failures are dropped.
 */
export function saveSnapshot(noteId, text, force = false) {
  const id = String(noteId);
  const content = String(text ?? '');
  return inNoteQueue(id, () =>
    withSnapshots('readwrite', false, (store, settle) =>
      readNoteRecords(store, id, (snapshots, damaged) => {
        if (snapshots.length === 0 && content.trim() === '') return;
        if (!force && snapshots[0]?.content === content) return;
        store.add({ noteId: id, ts: Date.now(), content });
        for (const old of snapshots.slice(HISTORY_KEEP - 1)) store.delete(old.key);
        for (const key of damaged) store.delete(key);
        settle(true);
      }),
    ),
  );
}

/** Deletes every snapshot of the note; resolves whether the deletion went through. */
export function deleteSnapshots(noteId) {
  const id = String(noteId);
  return inNoteQueue(id, () =>
    withSnapshots('readwrite', false, (store, settle) => {
      const request = store.index(NOTE_INDEX).getAllKeys(id);
      request.onsuccess = () => {
        for (const key of request.result ?? []) store.delete(key);
        settle(true);
      };
    }),
  );
}

/**
 * Captures the changed notes of a map of note texts: every change inside a text marks its note,
 * and `HISTORY_QUIET_MS` after the last change anywhere the marked notes are snapshotted. A note
 * whose text is removed (the note deleted) loses its mark and its snapshots.
 */
export class HistoryCapture {
  constructor(contents, { save = saveSnapshot, forget = deleteSnapshots, quietMs = HISTORY_QUIET_MS } = {}) {
    this.contents = contents;
    this.save = save;
    this.forget = forget;
    this.quietMs = quietMs;
    this.pending = new Set();
    this.timer = null;
    this.observer = (events) => this.observe(events);
    contents.observeDeep(this.observer);
  }

  observe(events) {
    for (const event of events) {
      if (event.target === this.contents) {
        event.changes.keys.forEach((change, id) => {
          if (change.action === 'delete') {
            this.pending.delete(id);
            this.forget(id);
          } else if (change.action === 'update') {
            this.pending.add(id);
          }
        });
      } else if (typeof event.path[0] === 'string') {
        this.pending.add(event.path[0]);
      }
    }
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.captureChangedNotes(), this.quietMs);
  }

  /** Snapshots every marked note that still has a text, without waiting, and clears the marks. */
  captureChangedNotes() {
    clearTimeout(this.timer);
    this.timer = null;
    const ids = [...this.pending];
    this.pending.clear();
    for (const id of ids) {
      const text = this.contents.get(id);
      if (text instanceof Y.Text) this.save(id, text.toString());
    }
  }

  /** Stops capturing; marked notes are dropped. */
  destroy() {
    clearTimeout(this.timer);
    this.timer = null;
    this.pending.clear();
    this.contents.unobserveDeep(this.observer);
  }
}

/**
 * Closes and deletes the history database, for a sign-out that forgets this browser's copy of the
 * workspace; the page is reloaded afterwards. Resolves whether it was deleted.
 */
export async function forgetHistory() {
  const db = await opening?.catch(() => null);
  db?.close();
  opening = Promise.reject(new Error('history forgotten'));
  opening.catch(() => {});
  return new Promise((resolve) => {
    try {
      const request = indexedDB.deleteDatabase(HISTORY_DB_NAME);
      request.onsuccess = () => resolve(true);
      request.onerror = () => resolve(false);
      request.onblocked = () => resolve(false);
    } catch {
      resolve(false);
    }
  });
}

let capture = null;

/** Installs the capture of the workspace's note texts, once per page. */
export function startHistoryCapture() {
  capture ??= new HistoryCapture(contentsMap);
  return capture;
}

/** Snapshots the notes changed since the last capture now. */
export function captureChangedNotes() {
  capture?.captureChangedNotes();
}
