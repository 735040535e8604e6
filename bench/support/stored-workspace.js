// A stored workspace for the benchmarks: notes of about 2 KB of Markdown in folders, written as one
// Yjs update into a page origin's IndexedDB exactly as the app's persistence lays it out.
import * as Y from 'yjs';

export const WORKSPACE_DB = 'orvanne-notes-workspace';
export const FOLDERS = 20;
const SEED_PAGE = '__bench/seed';
const SEED_UPDATE = '__bench/update.bin';

const WORDS = 'projet réunion idée plan suivi budget équipe client design serveur sauvegarde réseau lecture voyage recette sport'.split(' ');

/** About 2 KB of Markdown for the note of index `i`: headings, paragraphs, a task list, a link and a tag. */
export function markdown(i) {
  const word = (k) => WORDS[(i * 7 + k * 3) % WORDS.length];
  const paragraph = (k) =>
    Array.from({ length: 38 }, (_, w) => word(k + w)).join(' ').replace(/^./, (c) => c.toUpperCase()) + '.';
  return [
    `# Note ${i}`,
    '',
    paragraph(1),
    '',
    `## ${word(2)} et ${word(3)}`,
    '',
    `- [ ] ${word(4)} avec [[Note ${(i + 1) % 1000}]]`,
    `- [x] ${word(5)} #${word(6)}/${word(7)}`,
    `- ${word(8)} **${word(9)}** \`${word(10)}\``,
    '',
    paragraph(11),
    '',
    '> ' + paragraph(12),
    '',
    paragraph(13),
    '',
    paragraph(14),
    '',
    paragraph(15),
    '',
  ].join('\n');
}

/** The title of the note of index `i`. */
export const noteTitle = (i) => `Note ${String(i).padStart(5, '0')}`;

/** The title of the last root note (every fifth note is at the root) of a workspace of `count` notes. */
export const lastRootTitle = (count) => noteTitle(Math.floor((count - 1) / 5) * 5);

/** One Yjs update holding the workspace: folders, notes and their texts, as the app stores them. */
export function workspaceUpdate(count) {
  const doc = new Y.Doc();
  const notes = doc.getMap('notes');
  const folders = doc.getMap('folders');
  const contents = doc.getMap('contents');
  const folderIds = Array.from({ length: FOLDERS }, (_, k) => `folder-${k}`);
  const now = Date.now();
  doc.transact(() => {
    folderIds.forEach((id, k) => {
      const folder = new Y.Map();
      folder.set('id', id);
      folder.set('name', `Dossier ${k}`);
      folder.set('parentId', null);
      folders.set(id, folder);
    });
    for (let i = 0; i < count; i += 1) {
      const id = `note-${i}`;
      const note = new Y.Map();
      note.set('id', id);
      note.set('title', noteTitle(i));
      note.set('folderId', i % 5 === 0 ? null : folderIds[i % FOLDERS]);
      note.set('pinned', false);
      note.set('favorite', false);
      note.set('archived', false);
      note.set('createdAt', now - i * 60000);
      note.set('updatedAt', now - i * 30000);
      notes.set(id, note);
      const text = new Y.Text();
      text.insert(0, markdown(i));
      contents.set(id, text);
    }
  });
  return Y.encodeStateAsUpdate(doc);
}

/** Writes the update into the page origin's workspace database (emptied first), as the app's persistence lays it out. */
export async function storeWorkspace(page, url, update) {
  await page.route(`${url}__bench/**`, (route) => {
    const seed = route.request().url().endsWith(SEED_PAGE);
    route.fulfill(
      seed
        ? { contentType: 'text/html', body: '<!doctype html><title>seed</title>' }
        : { contentType: 'application/octet-stream', body: Buffer.from(update) },
    );
  });
  await page.goto(url + SEED_PAGE);
  await page.evaluate(
    async ([dbName, updateUrl]) => {
      const bytes = new Uint8Array(await (await fetch(updateUrl)).arrayBuffer());
      await new Promise((resolve) => {
        const removal = indexedDB.deleteDatabase(dbName);
        removal.onsuccess = resolve;
        removal.onerror = resolve;
      });
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(dbName);
        request.onupgradeneeded = () => {
          request.result.createObjectStore('updates', { autoIncrement: true });
          request.result.createObjectStore('custom');
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      await new Promise((resolve, reject) => {
        const tx = db.transaction('updates', 'readwrite');
        tx.objectStore('updates').add(bytes);
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
      db.close();
    },
    [WORKSPACE_DB, url + SEED_UPDATE],
  );
  await page.unroute(`${url}__bench/**`);
}

/** The number of records in the page origin's workspace database (the page must be on the origin). */
export function storedRecordCount(page) {
  return page.evaluate(
    (dbName) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open(dbName);
        request.onsuccess = () => {
          const db = request.result;
          const count = db.transaction('updates', 'readonly').objectStore('updates').count();
          count.onsuccess = () => {
            db.close();
            resolve(count.result);
          };
          count.onerror = () => reject(count.error);
        };
        request.onerror = () => reject(request.error);
      }),
    WORKSPACE_DB,
  );
}
