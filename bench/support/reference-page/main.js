// The benchmarks' reference page: the same work as the app with nothing but yjs and plain DOM.
// "#load": reads the stored workspace from IndexedDB, applies it to a bare document and lists the
// root notes as plain rows. "#import": reads the chosen files at once and creates one note per file
// in one transaction, then lists their titles. `document.body.dataset.done` marks the end.
import * as Y from 'yjs';

const DB_NAME = 'orvanne-notes-workspace';
const list = document.getElementById('list');

function plainRows(titles) {
  const fragment = document.createDocumentFragment();
  for (const title of titles) {
    const row = document.createElement('div');
    row.className = 'row';
    row.title = title;
    row.textContent = title;
    fragment.append(row);
  }
  list.replaceChildren(fragment);
}

function storedRecords() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB_NAME);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const values = db.transaction('updates', 'readonly').objectStore('updates').getAll();
      values.onsuccess = () => {
        db.close();
        resolve(values.result);
      };
      values.onerror = () => reject(values.error);
    };
  });
}

async function load() {
  const doc = new Y.Doc();
  const records = await storedRecords();
  Y.transact(doc, () => {
    for (const record of records) Y.applyUpdate(doc, record);
  });
  const titles = [];
  doc.getMap('notes').forEach((note) => {
    if (note.get('folderId') === null) titles.push(note.get('title'));
  });
  titles.sort(new Intl.Collator('fr').compare);
  plainRows(titles);
  document.body.dataset.done = 'load';
}

async function importFiles(files) {
  window.__importStart = performance.now();
  const read = await Promise.all(Array.from(files, async (file) => ({ name: file.name, text: await file.text() })));
  const doc = new Y.Doc();
  const notes = doc.getMap('notes');
  const contents = doc.getMap('contents');
  const transactStart = performance.now();
  doc.transact(() => {
    read.forEach(({ name, text }, i) => {
      const note = new Y.Map();
      note.set('id', `n${i}`);
      note.set('title', name.replace(/\.md$/i, ''));
      notes.set(`n${i}`, note);
      contents.set(`n${i}`, new Y.Text(text));
    });
  });
  window.__transactMs = performance.now() - transactStart;
  plainRows(read.map((r) => r.name));
  window.__importEnd = performance.now();
  document.body.dataset.done = 'import';
}

if (location.hash === '#load') load();
document.querySelector('input').addEventListener('change', (event) => importFiles(event.target.files));
