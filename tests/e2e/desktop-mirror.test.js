// The two-way Markdown mirror in the real desktop program under Xvfb: what the user does in the
// window reaches Documents/OrvanneNotes, and what other programs do there reaches the window.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { missingTools } from './support/desktop-session.js';
import {
  KEY,
  PASS_TIMEOUT_MS,
  editorLines,
  fileText,
  findByText,
  folderSnapshot,
  markdownFiles,
  newNoteFromSidebar,
  passCompleted,
  sidebarTitles,
  syncFromPalette,
  withMirrorProgram,
} from './support/mirror-session.js';

const missing = missingTools();
if (missing) console.log(`# desktop mirror tests skipped: ${missing}`);

const SEEDED_FILES = ['Bienvenue dans Orvanne Notes.md', "Guide d'Orvanne Notes.md", 'Modèles/Réunion.md'];
const IDLE_MS = 60_000;
const IDLE_PASSES = 4;

// Room for a slow start and slow passes on a machine busy with other tests.
const TEST_TIMEOUT_MS = 120_000;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Waits for the first start's files, so that a test begins from a mirrored workspace. */
async function seededFolder(root) {
  for (const file of SEEDED_FILES) await fileText(join(root, file));
}

// The minute of idling runs beside the other tests, which run one after the other: each test has a
// program, HOME and X server of its own.
describe('Markdown mirror in the desktop program', { skip: missing ?? false, concurrency: 2 }, () => {
  test('two notes titled "Nouvelle note" keep a file each, and idling for a minute changes no file', { timeout: TEST_TIMEOUT_MS + IDLE_MS }, async () => {
    await withMirrorProgram(async ({ app, root }) => {
      await seededFolder(root);
      await app.type(await newNoteFromSidebar(app), 'Première des deux');
      await fileText(join(root, 'Nouvelle note.md'), (t) => t === 'Première des deux');
      await app.type(await newNoteFromSidebar(app), 'Seconde des deux');
      await fileText(join(root, 'Nouvelle note (2).md'), (t) => t === 'Seconde des deux');
      assert.equal(await fileText(join(root, 'Nouvelle note.md')), 'Première des deux', 'the older note keeps the plain name');
      await passCompleted(app);

      const before = folderSnapshot(root);
      assert.deepEqual(markdownFiles(root), [...SEEDED_FILES, 'Nouvelle note (2).md', 'Nouvelle note.md'].sort());
      const start = Date.now();
      // Passes asked for while idling, as a user coming back to the window or using the palette would.
      for (let n = 1; n <= IDLE_PASSES; n += 1) {
        await sleep(start + (n * IDLE_MS) / (IDLE_PASSES + 1) - Date.now());
        await (n % 2 === 1 ? passCompleted(app) : syncFromPalette(app));
      }
      await sleep(Math.max(0, IDLE_MS - (Date.now() - start)));
      assert.deepEqual(folderSnapshot(root), before, 'no file or directory was written, added or removed');
      assert.equal((await sidebarTitles(app)).live.filter((t) => t === 'Nouvelle note').length, 2);
    });
  });

  describe('edits on either side', { concurrency: 1 }, () => {
    test('a note typed in the window appears as its file with the exact text', { timeout: TEST_TIMEOUT_MS }, async () => {
      await withMirrorProgram(async ({ app, root }) => {
        await seededFolder(root);
        const editor = await newNoteFromSidebar(app);
        await app.type(editor, `Bonjour à tous, été 2026 : ça marche !${KEY.ENTER}Deuxième ligne « guillemets » — fin`);
        const expected = 'Bonjour à tous, été 2026 : ça marche !\nDeuxième ligne « guillemets » — fin';
        assert.equal(await fileText(join(root, 'Nouvelle note.md'), (t) => t === expected), expected);

        await app.type(editor, `${KEY.ENTER}${KEY.ENTER}Ajout`);
        await fileText(join(root, 'Nouvelle note.md'), (t) => t === `${expected}\n\nAjout`);
        assert.deepEqual(markdownFiles(root), [...SEEDED_FILES, 'Nouvelle note.md'].sort());
      });
    });

    test('a file edited by another program changes its note in the window', { timeout: TEST_TIMEOUT_MS }, async () => {
      await withMirrorProgram(async ({ app, root }) => {
        await seededFolder(root);
        await app.type(await newNoteFromSidebar(app), 'Version écrite dans la fenêtre');
        const file = join(root, 'Nouvelle note.md');
        await fileText(file, (t) => t === 'Version écrite dans la fenêtre');
        await passCompleted(app);

        const outside = 'Texte écrit ailleurs\n\nSecond paragraphe, écrit dehors.';
        writeFileSync(file, outside);
        await app.waitFor(async () => (await editorLines(app)).join('\n') === outside, 'the new text in the editor', PASS_TIMEOUT_MS);
        await passCompleted(app);
        assert.equal(await fileText(file), outside, 'the file keeps what the other program wrote');

        // In a sub-directory, saved the way many editors do: a temporary file renamed over the old one.
        await app.click(await findByText(app, '.sidebar .tree-item.folder', 'Modèles'));
        await app.click(await app.waitFor(() => findByText(app, '.sidebar .tree-item.note', 'Réunion'), 'the note in its folder'));
        await app.waitFor(async () => (await app.execute('return document.querySelector(".note-title")?.value')) === 'Réunion', 'the note open');
        const replaced = 'Ordre du jour revu\n\nUn seul point.';
        writeFileSync(join(root, 'Modèles/.Réunion.md.tmp'), replaced);
        renameSync(join(root, 'Modèles/.Réunion.md.tmp'), join(root, 'Modèles/Réunion.md'));
        await app.waitFor(async () => (await editorLines(app)).join('\n') === replaced, 'the replaced text in the editor', PASS_TIMEOUT_MS);
        await passCompleted(app);
        assert.deepEqual(markdownFiles(root), [...SEEDED_FILES, 'Nouvelle note.md'].sort(), 'no note was added');
        assert.equal(await fileText(join(root, 'Modèles/Réunion.md')), replaced);
      });
    });

    test('a file of several MiB becomes its note whole, its text read in parts (joined or as pieces), and is left as it was', { timeout: TEST_TIMEOUT_MS }, async () => {
      await withMirrorProgram(async ({ app, root }) => {
        await seededFolder(root);
        // Characters of one to four bytes and escaped ones (quotes, backslashes, controls), so that
        // the parts' cuts fall inside some of them.
        const line = 'Ligne é ç « » — 😀 ✓ "cité" \\ \\\\u00e9 \t\u0001 fin\n';
        const text = line.repeat(Math.ceil((3 * 1024 * 1024) / Buffer.byteLength(line)));
        const file = join(root, 'Gros fichier.md');
        writeFileSync(file, text);
        await app.waitFor(async () => (await sidebarTitles(app)).live.includes('Gros fichier'), 'the new note', PASS_TIMEOUT_MS);
        const read = await app.invoke('plugin:fs|read_text_file', { path: 'OrvanneNotes/Gros fichier.md', options: { baseDir: 'Document' } });
        assert.equal(read.ok, true, read.error);
        assert.equal(read.value.length, text.length);
        assert.ok(read.value === text, 'the text read through the bridge is the file\'s');
        // Asked for in pieces, as the mirror reads it: the pieces in order are the file's text.
        const pieces = await app.executeAsync(`const [done] = arguments;
          window.__ORVANNE_BRIDGE__.invoke('plugin:fs|read_text_file', { path: 'OrvanneNotes/Gros fichier.md', options: { baseDir: 'Document' } }, { pieces: true })
            .then((value) => done({ many: Array.isArray(value) && value.length > 1, text: [].concat(value).join('') }), (error) => done({ error: String(error) }));`);
        assert.equal(pieces.error, undefined);
        assert.ok(pieces.many, 'a long text comes in pieces');
        assert.ok(pieces.text === text, 'the pieces in order are the file\'s text');
        await passCompleted(app);
        assert.ok(readFileSync(file, 'utf8') === text, 'the file is not written again');
      });
    });

    test('a file that is not UTF-8 text is neither read into its note nor written over', { timeout: TEST_TIMEOUT_MS }, async () => {
      await withMirrorProgram(async ({ app, root }) => {
        await seededFolder(root);
        const editor = await newNoteFromSidebar(app);
        await app.type(editor, 'Écrit dans la fenêtre');
        const file = join(root, 'Nouvelle note.md');
        await fileText(file, (t) => t === 'Écrit dans la fenêtre');
        await passCompleted(app);

        const latin1 = Buffer.from('Été, écrit en Latin-1\n', 'latin1');
        writeFileSync(file, latin1);
        await passCompleted(app);
        await app.type(editor, ' puis complété');
        await passCompleted(app);
        assert.deepEqual(await editorLines(app), ['Écrit dans la fenêtre puis complété'], 'the note keeps its text');
        assert.deepEqual(readFileSync(file), latin1, 'the file keeps its bytes');

        writeFileSync(file, 'Réparé en UTF-8');
        await app.waitFor(async () => (await editorLines(app)).join('\n') === 'Réparé en UTF-8', 'the repaired text in the editor', PASS_TIMEOUT_MS);
      });
    });

    test('a file deleted by another program archives its note, and un-archiving writes it again', { timeout: TEST_TIMEOUT_MS }, async () => {
      await withMirrorProgram(async ({ app, root }) => {
        await seededFolder(root);
        const title = "Guide d'Orvanne Notes";
        const file = join(root, `${title}.md`);
        const text = await fileText(file);
        assert.ok((await sidebarTitles(app)).live.includes(title));
        unlinkSync(file);

        await app.waitFor(async () => !(await sidebarTitles(app)).live.includes(title), 'the note gone from the notes list', PASS_TIMEOUT_MS);
        assert.equal((await sidebarTitles(app)).archiveSection, 'Archivées (1)');
        await app.click(await findByText(app, '.sidebar .section-title.collapsible', 'Archivées'));
        assert.deepEqual((await sidebarTitles(app)).archived, [title]);
        await passCompleted(app);
        assert.equal(existsSync(file), false, 'an archived note gets no file again');

        await app.contextClick(await findByText(app, '.sidebar .tree-item.note.archived', title));
        await app.click(await app.waitFor(() => findByText(app, '.menu .menu-item', 'Désarchiver'), 'the note menu'));
        assert.equal(await fileText(file), text, 'the file is back with the note\'s text');
        assert.ok((await sidebarTitles(app)).live.includes(title));
      });
    });

    test('files and directories added or removed by another program become notes and folders, or archive them', { timeout: TEST_TIMEOUT_MS }, async () => {
      await withMirrorProgram(async ({ app, root }) => {
        await seededFolder(root);
        mkdirSync(join(root, 'Réunions/2024'), { recursive: true });
        writeFileSync(join(root, 'Réunions/2024/Bilan.md'), "Bilan de l'année");
        await app.waitFor(async () => (await sidebarTitles(app)).folders.includes('Réunions'), 'the new folder', PASS_TIMEOUT_MS);
        await app.click(await findByText(app, '.sidebar .tree-item.folder', 'Réunions'));
        await app.click(await app.waitFor(() => findByText(app, '.sidebar .tree-item.folder', '2024'), 'the inner folder'));
        await app.click(await app.waitFor(() => findByText(app, '.sidebar .tree-item.note', 'Bilan'), 'the new note'));
        await app.waitFor(async () => (await editorLines(app)).join('\n') === "Bilan de l'année", 'the new note open');

        rmSync(join(root, 'Modèles'), { recursive: true });
        await app.waitFor(async () => !(await sidebarTitles(app)).folders.includes('Modèles'), 'the folder gone', PASS_TIMEOUT_MS);
        await app.click(await findByText(app, '.sidebar .section-title.collapsible', 'Archivées'));
        assert.deepEqual((await sidebarTitles(app)).archived, ['Réunion']);
        await passCompleted(app);
        assert.deepEqual(markdownFiles(root), ['Bienvenue dans Orvanne Notes.md', "Guide d'Orvanne Notes.md", 'Réunions/2024/Bilan.md']);
        assert.equal(existsSync(join(root, 'Modèles')), false, 'the removed directory stays removed');
      });
    });

    test('a note renamed through its title field moves its file', { timeout: TEST_TIMEOUT_MS }, async () => {
      await withMirrorProgram(async ({ app, root }) => {
        await seededFolder(root);
        await app.type(await newNoteFromSidebar(app), 'Texte du compte rendu');
        await fileText(join(root, 'Nouvelle note.md'), (t) => t === 'Texte du compte rendu');

        const [field] = await app.find('input.note-title');
        await app.click(field);
        await app.press(`${KEY.CONTROL}a${KEY.NULL}Compte rendu: 3/4`);
        assert.equal(await fileText(join(root, 'Compte rendu- 3-4.md')), 'Texte du compte rendu');
        await app.waitFor(() => !existsSync(join(root, 'Nouvelle note.md')), 'the old file removed', PASS_TIMEOUT_MS);
        await passCompleted(app);
        assert.deepEqual(markdownFiles(root), [...SEEDED_FILES, 'Compte rendu- 3-4.md'].sort());
        assert.ok((await sidebarTitles(app)).live.includes('Compte rendu: 3/4'));
      });
    });
  });
});
