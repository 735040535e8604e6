/**
 * A document's copy in IndexedDB, stored in y-indexeddb's layout so that databases written by
 * either one load in the other: an auto-increment store "updates" of binary document updates and a
 * store "custom" of key/value pairs. Each stored record is applied on its own, so that a damaged
 * record costs only its own changes instead of every later one.
 */
import * as Y from 'yjs';
import { Observable } from 'lib0/observable';
import { compactInBackground } from './background-compaction.js';
import { readInBackground } from './background-read.js';
import { requestRecordsFrom } from './stored-records.js';

const UPDATES = 'updates';
const CUSTOM = 'custom';
/** Stored records from which the whole state is written as one record and the older ones removed. */
export const COMPACT_AT = 500;
/** Quiet time before that compaction, so that a burst of edits compacts once. */
export const COMPACT_DELAY_MS = 1000;

/** Queued updates from which they are stored merged as one record: a burst from another device. */
export const MERGE_FROM = 100;

/** The records that store `updates`: one each, or one merged record for a burst. */
function recordsOf(updates) {
  if (updates.length < MERGE_FROM) return updates;
  try {
    return [Y.mergeUpdates(updates)];
  } catch {
    return updates;
  }
}

const isBytes = (value) => Object.prototype.toString.call(value) === '[object Uint8Array]';

/** The highest number among sorted keys; keys of other types (numbers sort first) are passed over. */
function lastNumber(keys) {
  for (let i = keys.length - 1; i >= 0; i -= 1) if (typeof keys[i] === 'number') return keys[i];
  return null;
}

/**
 * Runs `fn` so that a throwing listener cannot abort the IndexedDB transaction whose callback runs
 * it; the error is reported the ordinary way.
 */
function unhindered(fn) {
  try {
    fn();
  } catch (err) {
    queueMicrotask(() => {
      throw err;
    });
  }
}

/** Resolves true when the transaction commits, false when it aborts. */
function committed(tx) {
  return new Promise((resolve) => {
    tx.oncomplete = () => resolve(true);
    tx.onabort = () => resolve(false);
  });
}

/**
 * Loads the stored updates into `doc` and stores every later update of it. Emits "synced" once,
 * when the stored state has been applied; `skippedRecords` then counts the records that could not be.
 * Emits "change" with every update of the document it is handed to store (those not of its origin).
 */
export class LocalDatabase extends Observable {
  #db = null;
  #destroyed = false;
  #failed = false;
  #reportFailure;
  #opened;
  /** Updates made before the database opened, written with the load. */
  #early = [];
  /** Lowest key not yet read into the document. */
  #nextKey = 0;
  #size = 0;
  #compactTimer = null;
  #compacting = false;
  /** A write failed since the whole state was last written: only the document itself holds that change. */
  #writeFailed = false;
  #listening = true;
  /** Updates that arrived while a write was pending: written together by the next transaction. */
  #queue = [];
  /** Settles the queued updates' share of `#stored` with their transaction's outcome. */
  #settleQueue = null;
  /** A transaction of `#writeQueue` has not committed yet. */
  #writing = false;
  /** Resolves true once every write issued so far has committed, false if one of them failed. */
  #stored;
  #loadStored;

  /** Whether a worker reads the stored records at start. */
  #readInWorker;

  constructor(name, doc, { readInWorker = true } = {}) {
    super();
    this.name = name;
    this.#readInWorker = readInWorker;
    this.doc = doc;
    this.synced = false;
    this.skippedRecords = 0;
    this.whenSynced = new Promise((resolve) => this.once('synced', () => resolve(this)));
    /** Resolves with the error when the database cannot be opened or read; never otherwise. */
    this.whenFailed = new Promise((resolve) => {
      this.#reportFailure = resolve;
    });
    this.#stored = new Promise((resolve) => {
      this.#loadStored = resolve;
    });
    // Changes made before this copy existed are stored with the load (an empty state vector is [0]).
    if (Y.encodeStateVector(doc).length > 1) this.#early.push(Y.encodeStateAsUpdate(doc));
    doc.on('update', this.#storeUpdate);
    doc.on('destroy', this.#onDocDestroy);
    this.#opened = this.#open();
  }

  #fail(error) {
    if (this.#failed) return;
    this.#failed = true;
    this.#early = [];
    this.#loadStored(false);
    this.#reportFailure(error instanceof Error ? error : new Error(String(error ?? 'IndexedDB')));
  }

  #open() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(this.name);
      } catch (err) {
        this.#fail(err);
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(UPDATES)) db.createObjectStore(UPDATES, { autoIncrement: true });
        if (!db.objectStoreNames.contains(CUSTOM)) db.createObjectStore(CUSTOM);
      };
      request.onerror = (event) => {
        event?.preventDefault?.();
        this.#fail(request.error);
        resolve(null);
      };
      request.onsuccess = () => {
        const db = request.result;
        resolve(db);
        if (this.#destroyed) return;
        // Another page that upgrades or deletes the database must not wait for this one.
        db.onversionchange = () => db.close();
        this.#db = db;
        this.#load();
      };
    });
  }

  /**
   * One read-write transaction that applies the records stored since the last read, then lets
   * `afterRead` write in the same transaction. Returns the transaction, or null when none can start.
   * With `read`, records already read elsewhere, the transaction reads only the records stored
   * after them (by another page meanwhile) and applies both.
   */
  #fetch(afterRead, read = null) {
    let tx;
    try {
      tx = this.#db.transaction([UPDATES], 'readwrite');
    } catch {
      return null;
    }
    const store = tx.objectStore(UPDATES);
    const readLast = read ? lastNumber(read.keys) : null;
    const requests = requestRecordsFrom(store, readLast === null ? this.#nextKey : Math.max(this.#nextKey, readLast + 1));
    const count = store.count();
    // Requests of one transaction succeed in order: the last one sees the first ones' results.
    count.onsuccess = () => {
      if (this.#destroyed) return;
      const values = read ? [...read.values, ...requests.values.result] : requests.values.result;
      const keys = read ? [...read.keys, ...requests.keys.result] : requests.keys.result;
      const skipped = this.#apply(values);
      const last = lastNumber(keys);
      if (last !== null) this.#nextKey = Math.max(this.#nextKey, last + 1);
      this.#size = count.result;
      afterRead(store, skipped);
    };
    return tx;
  }

  #apply(records) {
    if (records.length === 0) return 0;
    let skipped = 0;
    // Without an update listener during its own transaction, yjs does not encode the loaded state
    // again only to have it ignored. A transaction that an observer starts meanwhile is not this
    // database's: listening resumes when it begins.
    this.#stopListening();
    // One transaction for all records, so that observers run once; an observer's error is not the record's.
    unhindered(() =>
      Y.transact(
        this.doc,
        () => {
          this.doc.on('beforeTransaction', this.#listenAgain);
          for (const record of records) {
            if (!isBytes(record)) {
              skipped += 1;
              continue;
            }
            try {
              Y.applyUpdate(this.doc, record, this);
            } catch {
              skipped += 1;
            }
          }
        },
        this,
        false,
      ),
    );
    this.#listenAgain();
    return skipped;
  }

  #stopListening() {
    if (!this.#listening) return;
    this.#listening = false;
    this.doc.off('update', this.#storeUpdate);
  }

  #listenAgain = () => {
    this.doc.off('beforeTransaction', this.#listenAgain);
    if (this.#listening || this.#destroyed) return;
    this.#listening = true;
    this.doc.on('update', this.#storeUpdate);
  };

  #add(store, update) {
    this.#size += 1;
    const request = store.add(update);
    request.onsuccess = () => {
      if (typeof request.result === 'number') this.#nextKey = Math.max(this.#nextKey, request.result + 1);
    };
  }

  /** Writes the whole state as one record and removes every record read before it. */
  #writeWholeState(store) {
    const older = IDBKeyRange.upperBound(this.#nextKey, true);
    this.#add(store, Y.encodeStateAsUpdate(this.doc));
    store.delete(older);
    this.#size = 1;
    this.#writeFailed = false;
  }

  #load() {
    const early = this.#early;
    this.#early = [];
    const afterRead = (store, skipped) => {
      if (skipped > 0) {
        // The state just loaded replaces the damaged records, so they are not met again.
        this.#writeWholeState(store);
      } else {
        for (const update of early) this.#add(store, update);
      }
      this.skippedRecords = skipped;
      this.synced = true;
      unhindered(() => this.emit('synced', [this]));
    };
    // A worker reads the records where it can; the page's thread then only applies them.
    const read = this.#readInWorker ? readInBackground(this.name, this.#nextKey) : Promise.resolve(undefined);
    read.then((read) => {
      if (this.#destroyed) return;
      const tx = this.#fetch(afterRead, read);
      if (!tx) {
        this.#fail(new Error('Lecture du stockage local impossible'));
        return;
      }
      committed(tx).then((ok) => {
        if (!ok && !this.synced) this.#fail(tx.error ?? new Error('Lecture du stockage local impossible'));
        else this.#loadStored(ok);
      });
    });
  }

  /** Tracks a write; a write of the whole state stands for every write before it. */
  #track(done, wholeState) {
    const before = this.#stored;
    this.#stored = wholeState ? done : Promise.all([before, done]).then(([a, b]) => a && b);
  }

  #onDocDestroy = () => this.destroy();

  /**
   * Stores every change of the document that did not come from this database. A change that
   * arrives while a write is pending waits for it and goes with every other such change into the
   * next transaction, so that a write never waits behind more than one other, however many arrive.
   */
  #storeUpdate = (update, origin) => {
    if (origin === this || this.#destroyed) return;
    unhindered(() => this.emit('change', [update]));
    if (this.#failed) return;
    if (!this.#db) {
      this.#early.push(update);
      return;
    }
    if (this.#queue.length === 0) this.#track(new Promise((resolve) => (this.#settleQueue = resolve)), false);
    this.#queue.push(update);
    if (!this.#writing) this.#writeQueue();
  };

  /** Writes the queued updates, one record each, in one transaction. */
  #writeQueue() {
    const updates = this.#queue;
    const settle = this.#settleQueue;
    this.#queue = [];
    this.#settleQueue = null;
    if (updates.length === 0) return;
    let tx;
    try {
      tx = this.#db.transaction([UPDATES], 'readwrite');
    } catch {
      this.#writeFailed = true;
      settle(false);
      return;
    }
    const store = tx.objectStore(UPDATES);
    let added = true;
    for (const update of recordsOf(updates)) {
      try {
        this.#add(store, update);
      } catch {
        added = false;
      }
    }
    if (!added) this.#writeFailed = true;
    this.#writing = true;
    committed(tx).then((ok) => {
      this.#writing = false;
      if (!ok) this.#writeFailed = true;
      settle(ok && added);
      this.#writeQueue();
    });
    if (this.#size >= COMPACT_AT) this.#scheduleCompaction();
  }

  #scheduleCompaction() {
    if (this.#compacting) return;
    clearTimeout(this.#compactTimer);
    this.#compactTimer = setTimeout(() => {
      this.#compactTimer = null;
      if (!this.#destroyed) this.#compact();
    }, COMPACT_DELAY_MS);
  }

  /**
   * Replaces the stored records by one holding their whole state. The records are merged away from
   * the page's thread; only after a failed write, when the document alone holds every change, is
   * the document's own state written instead, here.
   */
  #compact() {
    let whole = false;
    let merge = false;
    const tx = this.#fetch((store) => {
      if (this.#size < COMPACT_AT) return;
      if (this.#writeFailed) {
        whole = true;
        this.#writeWholeState(store);
      } else {
        merge = true;
      }
    });
    if (!tx) return;
    this.#compacting = true;
    const done = committed(tx);
    // Whether this write stands for the earlier ones is known once the records have been counted.
    const before = this.#stored;
    this.#stored = done.then((ok) => (ok && whole ? true : before.then((earlier) => earlier && ok)));
    // The merged record holds only stored changes: it stands for no write, and a failed one loses nothing.
    done
      .then((ok) => (ok && merge && !this.#destroyed ? compactInBackground(this.#db, this.name, this.#nextKey - 1) : null))
      .then((merged) => {
        if (!merged || this.#destroyed) return;
        if (typeof merged.key === 'number') this.#nextKey = Math.max(this.#nextKey, merged.key + 1);
        if (typeof merged.count === 'number') this.#size = merged.count;
      })
      .finally(() => {
        // A compaction that could not finish is tried again after the next write.
        this.#compacting = false;
      });
  }

  /**
   * Resolves true once every change the document has sent so far is committed to the database,
   * false when the database is unavailable or one of those writes failed.
   */
  whenStored() {
    // A microtask later, so that a change whose update listeners are still running is counted.
    return Promise.resolve().then(() => (this.#destroyed ? false : this.#stored));
  }

  /** Stops storing and closes the database; resolves once it is closed. */
  destroy() {
    // What waits for the pending write is written before the connection closes.
    if (this.#db && !this.#destroyed) this.#writeQueue();
    clearTimeout(this.#compactTimer);
    this.#compactTimer = null;
    this.doc.off('update', this.#storeUpdate);
    this.doc.off('beforeTransaction', this.#listenAgain);
    this.doc.off('destroy', this.#onDocDestroy);
    this.#destroyed = true;
    return this.#opened.then((db) => {
      db?.close();
    });
  }
}
