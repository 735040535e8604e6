// Notes as another device would send them: document updates stored where the sync would have put them.
import * as Y from 'yjs';

/** A document update holding one note with the given fields (over plain defaults) and text. */
export function foreignNoteUpdate({ id, title, text = '', ...fields }) {
  const doc = new Y.Doc();
  doc.transact(() => {
    const note = new Y.Map();
    doc.getMap('notes').set(id, note);
    const values = { id, title, folderId: null, pinned: false, favorite: false, archived: false, createdAt: 1, updatedAt: 1, ...fields };
    for (const [key, value] of Object.entries(values)) note.set(key, value);
    doc.getMap('contents').set(id, new Y.Text(text));
  });
  return Array.from(Y.encodeStateAsUpdate(doc));
}

/** Runs in the page: stores one record (bytes) in the workspace's "updates" store, as the sync would have. */
export function storeUpdate(bytes) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('orvanne-notes-workspace');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction('updates', 'readwrite');
      tx.objectStore('updates').add(new Uint8Array(bytes));
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    };
  });
}
