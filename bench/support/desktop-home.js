// The desktop program for the benchmarks: a HOME whose program holds a stored workspace and whose
// Markdown folder the mirror has already written (as after any earlier run), and the page
// scripts the benchmarks time it with.
import { mkdirSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeHome, openProgram, startDriver } from '../../tests/e2e/support/desktop-session.js';
import { FOLDERS, markdown, noteTitle, WORKSPACE_DB } from './stored-workspace.js';

const SEED_CHUNK = 4 * 2 ** 20;
const MIRROR_FILE_RECORDS = 'orvanne.mirror.synced';
const MIRROR_TIMEOUT_MS = 15 * 60_000;
// Beside the stored notes, the notes a new workspace starts with (a welcome note, a guide, a template).
const EXTRA_FILES = 10;

/** A WebDriver script that answers the epoch time (ms) of the frame after the condition first held. */
export const whenPainted = (condition) => `const done = arguments[arguments.length - 1];
  const check = () => ((${condition}) ? requestAnimationFrame(() => requestAnimationFrame(() => done(performance.timeOrigin + performance.now()))) : setTimeout(check, 5));
  check();`;

export const FRAME_SHOWN = "document.querySelector('nav.left-rail')";

// The Markdown file of each note of `workspaceUpdate(count)`, where the mirror keeps it: every fifth
// note at the root, the others in their folder.
function writeNoteFiles(documents, count) {
  for (let i = 0; i < count; i += 1) {
    const dir = join(documents, 'OrvanneNotes', ...(i % 5 === 0 ? [] : [`Dossier ${i % FOLDERS}`]));
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(dir, `${noteTitle(i)}.md`), markdown(i));
  }
}

/**
 * A HOME (as `makeHome` gives) whose program holds the workspace `update` of `count` notes in its
 * database, and whose Markdown folder holds every note's file with the mirror's records in step.
 * The files are put there first (writing 10,000 files one flushed file at a time takes long on a
 * busy disk): the program's first pass then finds each one equal to its note and only records it.
 */
export async function seedDesktopHome(xvfb, update, count) {
  const home = makeHome();
  let driver = await startDriver({ ...home.env, DISPLAY: xvfb.display });
  try {
    const app = await openProgram(driver);
    await app.executeAsync(whenPainted(FRAME_SHOWN));
    const text = Buffer.from(update).toString('base64');
    await app.execute('window.__seed = [];');
    for (let at = 0; at < text.length; at += SEED_CHUNK) {
      await app.execute('window.__seed.push(arguments[0]);', [text.slice(at, at + SEED_CHUNK)]);
    }
    const stored = await app.executeAsync(
      `const [name, done] = arguments;
      const bytes = Uint8Array.from(atob(window.__seed.join('')), (c) => c.charCodeAt(0));
      const request = indexedDB.open(name);
      request.onerror = () => done(String(request.error));
      request.onsuccess = () => {
        const tx = request.result.transaction('updates', 'readwrite');
        tx.objectStore('updates').add(bytes);
        tx.oncomplete = () => done(true);
        tx.onerror = () => done(String(tx.error));
      };`,
      [WORKSPACE_DB],
    );
    if (stored !== true) throw new Error(`seeding the program's database: ${stored}`);
    await app.close();
    await driver.stop();

    // Only now that the notes are stored: a pass that saw the files first would take them for new notes.
    writeNoteFiles(home.documents, count);
    driver = await startDriver({ ...home.env, DISPLAY: xvfb.display });
    const writer = await openProgram(driver);
    const records = `const t = localStorage.getItem('${MIRROR_FILE_RECORDS}'); return t ? Object.keys(JSON.parse(t)).length : 0;`;
    // While the pass runs the page may be too busy to answer: a failed look counts as not yet.
    const written = () => writer.execute(records).catch(() => 0);
    await writer.waitFor(async () => (await written()) >= count, 'the mirror to take in the notes', MIRROR_TIMEOUT_MS);
    await writer.close();
    // A file name the mirror would not give its note would have become a note of its own.
    const files = folderState(join(home.documents, 'OrvanneNotes')).size;
    if (files > count + EXTRA_FILES) throw new Error(`the Markdown folder holds ${files} files for ${count} notes`);
    return home;
  } catch (err) {
    home.remove();
    throw err;
  } finally {
    await driver.stop();
  }
}

/** Modification times of every file under the folder, to tell whether anything wrote there. */
export function folderState(dir) {
  const out = new Map();
  const visit = (d) => {
    for (const entry of readdirSync(d, { withFileTypes: true })) {
      const path = join(d, entry.name);
      if (entry.isDirectory()) visit(path);
      else out.set(path, statSync(path).mtimeMs);
    }
  };
  visit(dir);
  return out;
}

/** How many files were written, added or removed between two `folderState`s. */
export const changedFiles = (before, after) =>
  [...after].filter(([path, m]) => before.get(path) !== m).length + [...before.keys()].filter((p) => !after.has(p)).length;
