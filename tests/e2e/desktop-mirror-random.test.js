// A seeded random run of the two-way Markdown mirror in the real desktop program under Xvfb: markers
// typed into notes in the window, markers added to files by other programs (in place, by a file
// renamed over the old one, with Windows line ends), renames to shared titles, deletions on either
// side and, on a small file system that is made full, writes that fail. Once the mirror has settled,
// every marker that was inserted and not deleted by the user is in a note's file, and idle passes
// change nothing. The run is the same on every machine; ORVANNE_MIRROR_SEED=<seed> makes another
// (the seed is printed) and replays it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, closeSync, existsSync, mkdtempSync, openSync, readFileSync, renameSync, rmSync, unlinkSync, writeFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { missingTools } from './support/desktop-session.js';
import { KEY, editorLines, fileText, findByText, folderSnapshot, markdownFiles, newNoteFromSidebar, passCompleted, sidebarTitles, withMirrorProgram } from './support/mirror-session.js';

const missing = missingTools();
if (missing) console.log(`# desktop mirror random run skipped: ${missing}`);

const SEEDED_FILES = ['Bienvenue dans Orvanne Notes.md', "Guide d'Orvanne Notes.md", 'Modèles/Réunion.md'];
const SEEDED_TITLES = new Set(['Bienvenue dans Orvanne Notes', "Guide d'Orvanne Notes"]);
// Typed in lower case (WebDriver's shifted letters are not always shifted in the window); each one
// shares its file name, letter case aside, with new notes or with files made outside.
const SHARED_TITLES = ['jumeau', 'plan', 'nouvelle note'];
const STEPS = 60;
/** The seed of the run unless one is given: a run that fails by chance would block every change. */
const DEFAULT_SEED = 2026;
// The random steps stop early past this budget, so that the whole run stays under two minutes.
const STEPS_BUDGET_MS = Number(process.env.ORVANNE_MIRROR_BUDGET_MS ?? 75_000);
const SETTLE_TIMEOUT_MS = 30_000;
const TEST_TIMEOUT_MS = 170_000;
const SMALL_DISK_BYTES = 4 * 1024 * 1024;
const END_KEY = '\uE010';
const BACKSPACE = '\uE003';
const MARKER = /mk[0-9a-z]+n\d+z/g;

/** The run's random numbers in [0, 1), from a 32-bit seed (mulberry32). */
function randomFrom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * A Documents folder on a small file system of its own (root only, outside /tmp so that the
 * program's private /tmp keeps it), or null where mounting is not allowed.
 */
function smallDisk() {
  if (process.getuid?.() !== 0) return null;
  let dir;
  try {
    dir = mkdtempSync('/var/tmp/orvanne-full-disk-');
  } catch {
    return null;
  }
  const mounted = spawnSync('mount', ['-t', 'tmpfs', '-o', `size=${SMALL_DISK_BYTES},mode=0755`, 'orvanne-full-disk', dir], { stdio: 'ignore' });
  if (mounted.status !== 0) {
    rmSync(dir, { recursive: true, force: true });
    return null;
  }
  return {
    dir,
    release: () => {
      spawnSync('umount', ['-l', dir], { stdio: 'ignore' });
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** Fills the file system of `dir` to its last byte; answers the function that frees it again. */
function fillDisk(dir) {
  const path = join(dir, 'remplissage.bin');
  const fd = openSync(path, 'w');
  const chunk = Buffer.alloc(64 * 1024, 1);
  try {
    for (;;) writeSync(fd, chunk);
  } catch (err) {
    if (err.code !== 'ENOSPC') throw err;
  } finally {
    closeSync(fd);
  }
  return () => unlinkSync(path);
}

/** The texts of every Markdown file below the root, by relative path. */
function fileTexts(root) {
  return Object.fromEntries(markdownFiles(root).map((path) => [path, readFileSync(join(root, path), 'utf8')]));
}

/** Whether two names differ only in letter case or Unicode form. */
const sameKey = (a, b) => a.normalize('NFC').toLowerCase() === b.normalize('NFC').toLowerCase();

/** Whether the root holds a file whose name is `name` but for letter case. */
function sameKeyFile(root, name) {
  return markdownFiles(root).some((path) => sameKey(path, name));
}

/** The rows of the live notes that the run may change (folders stay closed, the guides are left alone), as { id, title }. */
async function ownRows(app) {
  const rows = await app.execute(`return [...document.querySelectorAll('.sidebar .tree-item.note:not(.archived)')]
    .map((row) => [row, row.title])`);
  return rows.map(([row, title]) => ({ id: Object.values(row)[0], title })).filter((row) => !SEEDED_TITLES.has(row.title));
}

async function openRow(app, row) {
  await app.click(row.id);
  await app.waitFor(async () => (await app.execute('return document.querySelector(".sidebar .tree-item.note.active")?.title ?? null')) === row.title
    && (await app.execute('return document.querySelector(".note-title")?.value')) === row.title, `the note "${row.title}" open`);
}

test('a random run of edits on both sides loses no marker', { skip: missing ?? false, timeout: TEST_TIMEOUT_MS }, async (t) => {
  const seed = Number(process.env.ORVANNE_MIRROR_SEED ?? DEFAULT_SEED) >>> 0;
  t.diagnostic(`seed ${seed} (replay with ORVANNE_MIRROR_SEED=${seed})`);
  console.log(`# mirror random run: seed ${seed}`);
  const random = randomFrom(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const tag = seed.toString(36);
  let count = 0;
  const newMarker = () => `mk${tag}n${++count}z`;

  const disk = smallDisk();
  if (!disk) t.diagnostic('no small file system can be mounted here: the failing write is a read-only folder instead');
  const started = Date.now();
  try {
    await withMirrorProgram(async ({ app, root }) => {
      for (const file of SEEDED_FILES) await fileText(join(root, file));
      const expected = new Set();
      const log = [];
      let outsidePending = false;

      /** Before the window acts: the mirror has taken in what other programs did. */
      async function settleOutside() {
        if (!outsidePending) return;
        await passCompleted(app);
        outsidePending = false;
      }

      async function typeMarker(row) {
        await openRow(app, row);
        const [editor] = await app.find('.cm-content');
        await app.click(editor);
        const marker = newMarker();
        await app.press(`${KEY.CONTROL}${END_KEY}${KEY.NULL}${KEY.ENTER}${marker}`);
        await app.waitFor(async () => (await editorLines(app)).some((line) => line.includes(marker)), `the marker ${marker} in the editor`);
        expected.add(marker);
        return `${marker} in ${row.title}`;
      }

      const windowActions = {
        async newNote() {
          const editor = await newNoteFromSidebar(app);
          const marker = newMarker();
          await app.type(editor, marker);
          await app.waitFor(async () => (await editorLines(app)).some((line) => line.includes(marker)), `the marker ${marker} in the new note`);
          expected.add(marker);
          return marker;
        },
        async type() {
          const rows = await ownRows(app);
          return rows.length === 0 ? windowActions.newNote() : typeMarker(pick(rows));
        },
        async rename() {
          const rows = await ownRows(app);
          if (rows.length === 0) return 'nothing to rename';
          const row = pick(rows);
          await openRow(app, row);
          const title = random() < 0.7 ? pick(SHARED_TITLES) : `titre ${count + 1}`;
          const [field] = await app.find('input.note-title');
          await app.click(field);
          await app.press(`${KEY.CONTROL}a${KEY.NULL}${BACKSPACE}`);
          await app.type(field, title);
          await app.waitFor(async () => (await app.execute('return document.querySelector(".note-title")?.value')) === title, 'the new title')
            .catch(async (err) => { throw new Error(`${err.message}: the field holds ${JSON.stringify(await app.execute('return document.querySelector(".note-title")?.value'))}`); });
          return `${row.title} -> ${title}`;
        },
        async remove() {
          const rows = await ownRows(app);
          if (rows.length < 3) return 'kept: too few notes';
          const row = pick(rows);
          await openRow(app, row);
          const gone = (await editorLines(app)).join('\n').match(MARKER) ?? [];
          const before = rows.length;
          await app.contextClick(row.id);
          await app.click(await app.waitFor(() => findByText(app, '.menu .menu-item', 'Supprimer définitivement'), 'the note menu'));
          const [confirm] = await app.waitFor(async () => {
            const found = await app.find('.dialog-card .danger-btn');
            return found.length > 0 && found;
          }, 'the confirmation');
          await app.click(confirm);
          await app.waitFor(async () => (await ownRows(app)).length === before - 1, 'the note gone');
          for (const marker of gone) expected.delete(marker);
          return `${row.title} with ${gone.join(' ')}`;
        },
      };

      const ownFiles = () => markdownFiles(root).filter((path) => !path.includes('/') && !SEEDED_FILES.includes(path));
      const outsideActions = {
        append() {
          const files = ownFiles();
          if (files.length === 0) return outsideActions.create();
          const name = pick(files);
          const path = join(root, name);
          if (!existsSync(path)) return 'gone meanwhile';
          const marker = newMarker();
          const style = pick(['in place', 'renamed over', 'windows']);
          let text = `${readFileSync(path, 'utf8')}\n${marker}\n`;
          if (style === 'windows') text = text.replace(/\r?\n/g, '\r\n');
          if (style === 'renamed over') {
            writeFileSync(join(root, `.${name}.tmp`), text);
            renameSync(join(root, `.${name}.tmp`), path);
          } else {
            writeFileSync(path, text);
          }
          expected.add(marker);
          return `${marker} to ${name} (${style})`;
        },
        async create() {
          // A file deleted outside and written again before a pass is one file overwritten: the
          // deletion is taken in first, so that what its note held stays in it, archived.
          await settleOutside();
          let name = random() < 0.5 ? 'Jumeau.md' : `Dehors ${count + 1}.md`;
          // With a note of that name in the window, whose file the mirror may be writing right now,
          // "jumeau.md" could land beside this file: two files under one key, as below.
          if (name === 'Jumeau.md' && (await ownRows(app)).some((row) => sameKey(row.title, 'jumeau'))) name = `Dehors ${count + 1}.md`;
          const path = join(root, name);
          // A name that differs from a file's only in letter case is that file to the mirror, which
          // leaves the second one alone on a file system that tells them apart: write into the first.
          if (existsSync(path) || sameKeyFile(root, name)) return outsideActions.append();
          const marker = newMarker();
          writeFileSync(path, `${marker}\n`);
          expected.add(marker);
          return `${marker} in ${name}`;
        },
        async remove() {
          // What the note already took from its file stays in it, archived.
          await settleOutside();
          const files = ownFiles();
          if (files.length < 3) return 'kept: too few files';
          const name = pick(files);
          rmSync(join(root, name), { force: true });
          return name;
        },
      };

      /** Makes writes fail, acts in the window, checks that no file was cut or left behind, then lets writes succeed again. */
      async function failingWrites() {
        await settleOutside();
        await passCompleted(app);
        const before = fileTexts(root);
        let restore;
        if (disk) {
          restore = fillDisk(disk.dir);
        } else if (process.getuid?.() !== 0) {
          chmodSync(root, 0o555);
          restore = () => chmodSync(root, 0o755);
        } else {
          return 'skipped: neither a small file system nor a read-only folder can stop this user';
        }
        try {
          const markers = [];
          for (let i = 0; i < 3; i += 1) markers.push(await windowActions.type());
          await passCompleted(app);
          const after = fileTexts(root);
          for (const [path, text] of Object.entries(before)) assert.equal(after[path], text, `seed ${seed}: ${path} changed while writes failed`);
          assert.deepEqual(Object.keys(folderSnapshot(root)).filter((p) => p.includes('.orvanne-write-')), [], `seed ${seed}: a temporary file was left behind`);
          return markers.join(' ');
        } finally {
          restore();
        }
      }

      const steps = [
        [4, 'type', () => windowActions.type()],
        [1, 'new note', () => windowActions.newNote()],
        [2, 'rename', () => windowActions.rename()],
        [1, 'delete in the window', () => windowActions.remove()],
        [4, 'outside edit', () => outsideActions.append()],
        [1, 'outside new file', () => outsideActions.create()],
        [1, 'outside delete', () => outsideActions.remove()],
      ];
      const weight = steps.reduce((sum, [w]) => sum + w, 0);
      const failingAt = 1 + Math.floor(random() * (STEPS - 2));
      for (let step = 0; step < STEPS && Date.now() - started < STEPS_BUDGET_MS; step += 1) {
        if (step === failingAt) {
          log.push(`${step}: failing writes: ${await failingWrites()}`);
          continue;
        }
        let r = random() * weight;
        const [, name, run] = steps.find(([w]) => (r -= w) < 0);
        const outside = name.startsWith('outside');
        if (!outside) await settleOutside();
        try {
          log.push(`${step}: ${name}: ${await run()}`);
        } catch (err) {
          throw new Error(`seed ${seed}, step ${step} (${name}): ${err.message}\n${log.join('\n')}`);
        }
        if (outside) outsidePending = true;
      }
      for (const line of log) t.diagnostic(line);

      // Archived notes (their files deleted outside) come back, and with them their files.
      await settleOutside();
      await passCompleted(app);
      const archived = async () => (await app.execute('return [...document.querySelectorAll(".sidebar .tree-item.note.archived")]')).map((row) => Object.values(row)[0]);
      if ((await sidebarTitles(app)).archiveSection && (await archived()).length === 0) {
        await app.click(await findByText(app, '.sidebar .section-title.collapsible', 'Archivées'));
      }
      for (let rows = await archived(); rows.length > 0; rows = await archived()) {
        await app.contextClick(rows[0]);
        await app.click(await app.waitFor(() => findByText(app, '.menu .menu-item', 'Désarchiver'), 'the archived note menu'));
        await app.waitFor(async () => (await archived()).length === rows.length - 1, 'the note back among the live ones');
      }

      const end = Date.now() + SETTLE_TIMEOUT_MS;
      let lost;
      for (;;) {
        await passCompleted(app);
        const all = Object.values(fileTexts(root)).join('\n');
        lost = [...expected].filter((marker) => !all.includes(marker));
        if (lost.length === 0 || Date.now() > end) break;
      }
      if (lost.length > 0) t.diagnostic(JSON.stringify(fileTexts(root), null, 1));
      assert.deepEqual(lost, [], `seed ${seed}: markers lost (steps:\n${log.join('\n')})`);

      const settled = folderSnapshot(root);
      await passCompleted(app);
      await passCompleted(app);
      assert.deepEqual(folderSnapshot(root), settled, `seed ${seed}: idle passes changed the folder`);
      t.diagnostic(`${expected.size} markers kept, ${markdownFiles(root).length} files, ${Math.round((Date.now() - started) / 1000)} s`);
    }, { documents: disk?.dir });
  } finally {
    disk?.release();
  }
});
