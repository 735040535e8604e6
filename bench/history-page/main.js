// The history capture on the real workspace document and the page's own IndexedDB.
import { createNote, getNoteText } from '../../packages/app/workspace/notes/store.js';
import { HistoryCapture, listSnapshots, saveSnapshot } from '../../packages/app/workspace/history/history.js';
import { contentsMap } from '../../packages/app/workspace/document/doc.js';

const paragraph = (i) => `# Note ${i}\n\n${'Une ligne de texte pour remplir la note. '.repeat(50)}\n`;

window.bench = {
  /** Creates `count` notes, changes each, captures: the capture call's time and the time until every snapshot is stored. */
  async capture(count) {
    const ids = Array.from({ length: count }, (_, i) => createNote({ title: `Note ${i}`, content: paragraph(i) }));
    const saves = [];
    const capture = new HistoryCapture(contentsMap, { save: (id, text) => saves.push(saveSnapshot(id, text)) });
    for (const id of ids) getNoteText(id).insert(0, 'modifié ');
    const start = performance.now();
    capture.captureChangedNotes();
    const call = performance.now() - start;
    const written = (await Promise.all(saves)).filter(Boolean).length;
    const stored = performance.now() - start;
    if (written !== count || (await listSnapshots(ids[0])).length !== 1) throw new Error(`${written} snapshots stored of ${count}`);
    capture.destroy();
    return { call, stored };
  },
};
