// Notes whose texts the app's own forms cannot produce (another device's line ends, for example),
// handed to the page as changes kept by an earlier page: merged into the workspace at start-up.
import * as Y from 'yjs';

const UNSAVED_UPDATES_KEY = 'orvanne.unsavedUpdates';
const T0 = Date.parse('2026-03-02T09:00:00Z');

/** An init script that puts notes ({ id, title, content }) into the workspace of the page it runs in. */
export function keptNotesScript(notes) {
  const doc = new Y.Doc();
  doc.transact(() => {
    for (const { id, title, content } of notes) {
      const note = new Y.Map();
      for (const [key, value] of Object.entries({
        id, title, folderId: null, pinned: false, favorite: false, archived: false, createdAt: T0, updatedAt: T0,
      })) note.set(key, value);
      doc.getMap('notes').set(id, note);
      const text = new Y.Text();
      text.insert(0, content);
      doc.getMap('contents').set(id, text);
    }
  });
  const update = Buffer.from(Y.encodeStateAsUpdate(doc)).toString('base64');
  return `try { localStorage.setItem(${JSON.stringify(UNSAVED_UPDATES_KEY)}, ${JSON.stringify(update)}); } catch {}`;
}
