// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import {
  FullDiskFs,
  fileCalls as fileCallsOf,
  foldersState,
  later,
  listDirs,
  loadMirrorApp,
  notesState,
  passOf,
  putFiles,
  usePassTestHooks,
} from './desktop-bridge.fixture.js';

vi.mock('../persistence/persistence.js', () => import('./loaded-persistence.fixture.js'));

import { FIRST_PASS_LEVELS } from './pass.js';
import { SLICE_UNITS } from './slices.js';

const R = 'OrvanneNotes';
const utf8Bytes = (s) => Buffer.byteLength(s, 'utf8');
let app;

usePassTestHooks();

const pass = () => passOf(app);
const fileCalls = (cmd) => fileCallsOf(app, cmd);
const mtimes = () => Object.fromEntries(Object.keys(app.fs.textFiles(R)).map((p) => [p, app.fs.stat(p).mtime]));

describe('names from the document', () => {
  const long = 'é'.repeat(200);
  const cases = [
    { folder: '..', title: 'x', file: `${R}/--/x.md` },
    { folder: '.', title: 'y', file: `${R}/-/y.md` },
    { folder: null, title: '..', file: `${R}/--.md` },
    { folder: 'a\u0000b/c', title: 'cloche\u0007\tet\nligne', file: `${R}/a-b-c/cloche- et ligne.md` },
    { folder: 'x'.repeat(300), title: 'z', file: `${R}/${'x'.repeat(255)}/z.md` },
    { folder: null, title: long, file: `${R}/${'é'.repeat(126)}.md` },
  ];

  it('become safe file names inside the folder, stable from pass to pass', async () => {
    app = await loadMirrorApp();
    for (const { folder, title } of cases) {
      const folderId = folder === null ? null : app.store.createFolder(folder);
      app.store.createNote({ title, content: title, folderId });
    }
    await pass();
    expect(Object.keys(app.fs.textFiles(R)).sort()).toEqual(cases.map((c) => c.file).sort());
    for (const { file } of cases) for (const name of file.split('/')) expect(utf8Bytes(name)).toBeLessThanOrEqual(255);
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(app.store.listNotes().filter((n) => n.archived)).toEqual([]);
  });

  it('write images only under names the store makes', async () => {
    app = await loadMirrorApp();
    const ref = app.attachments.storeImageDataUrl('data:image/png;base64,iVBORw0K');
    for (const name of ['../../évasion.png', 'sous/x.png', '..', 'x.exe']) {
      const record = new Y.Map();
      app.store.attachmentsMap.set(name, record);
      record.set('mime', 'image/png');
      record.set('data', 'iVBORw0K');
    }
    await pass();
    expect(fileCalls('write_file').map((c) => c.args.path)).toEqual([`${R}/${ref}`]);
    expect(app.bridge.fs.exists('évasion.png')).toBe(false);
  });
});

describe('symbolic links', () => {
  it('are neither followed nor taken for folders, and nothing is written through them', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Vrai/a.md`]: 'a' } });
    app.fs.link(`${R}/Lien`);
    app.fs.link(`${R}/Lien.md`, { toDirectory: false });
    app.fs.link(`${R}/assets`);
    app.store.createNote({ title: 'Lien', content: 'through a file link' });
    app.store.createNote({ title: 'Dedans', content: 'through a directory link', folderId: app.store.createFolder('Lien') });
    app.attachments.storeImageDataUrl('data:image/png;base64,iVBORw0K');
    await pass();
    await pass();
    expect(app.fs.followed).toEqual([]);
    expect(foldersState(app.store)).toEqual(['Lien', 'Vrai']);
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Vrai/a.md`]: 'a' });
    expect(notesState(app.store)).toMatchObject({ Lien: 'through a file link', 'Lien/Dedans': 'through a directory link' });
  });
});

describe('removing a directory', () => {
  it('keeps files the mirror did not write, and the directory becomes a folder again', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Photos/Sous/doc.txt`]: 'doc' } });
    const photos = app.store.createFolder('Photos');
    app.store.createFolder('Vide', photos);
    app.store.createNote({ title: 'N', content: 'n', folderId: photos });
    putFiles(app.fs, { [`${R}/Photos/image.jpg`]: 'jpeg' });
    await pass();
    expect(foldersState(app.store)).toEqual(['Photos', 'Photos/Sous', 'Photos/Vide']);

    app.store.deleteFolderTree(photos);
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Photos/image.jpg`]: 'jpeg', [`${R}/Photos/Sous/doc.txt`]: 'doc' });
    expect(listDirs(app.fs)).toEqual([`${R}/Photos`, `${R}/Photos/Sous`]);

    await pass();
    expect(foldersState(app.store)).toEqual(['Photos', 'Photos/Sous']);
    expect(notesState(app.store)).toEqual({});
  });
});

describe('notes whose paths give the same key', () => {
  async function twoNewNotes() {
    app = await loadMirrorApp();
    const first = app.store.createNote({ content: 'un' });
    later();
    const second = app.store.createNote({ content: 'deux' });
    return { first, second };
  }

  it('each get a file of their own, and idling rewrites none', async () => {
    await twoNewNotes();
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Nouvelle note.md`]: 'un', [`${R}/Nouvelle note (2).md`]: 'deux' });
    const before = mtimes();
    app.bridge.calls.length = 0;
    for (let i = 0; i < 5; i++) await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(mtimes()).toEqual(before);
  });

  it('each take the changes of their own file only', async () => {
    const { first, second } = await twoNewNotes();
    await pass();
    app.fs.writeTextFile(`${R}/Nouvelle note (2).md`, 'deux, sur disque');
    await pass();
    expect([app.store.getNoteContent(first), app.store.getNoteContent(second)]).toEqual(['un', 'deux, sur disque']);
  });

  it('settle on one file per note when one of them goes', async () => {
    const { first } = await twoNewNotes();
    await pass();
    app.store.deleteNote(first);
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Nouvelle note.md`]: 'deux' });
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
  });

  it('skip a numbered name that another note already has, and tell letter cases apart', async () => {
    app = await loadMirrorApp();
    app.store.createNote({ title: 'Nouvelle note (2)', content: 'titré' });
    app.store.createNote({ content: 'un' });
    later();
    app.store.createNote({ content: 'deux' });
    app.store.createNote({ title: 'idée', content: 'minuscule' });
    later();
    app.store.createNote({ title: 'IDÉE', content: 'majuscule' });
    await pass();
    expect(app.fs.textFiles(R)).toEqual({
      [`${R}/Nouvelle note (2).md`]: 'titré',
      [`${R}/Nouvelle note.md`]: 'un',
      [`${R}/Nouvelle note (3).md`]: 'deux',
      [`${R}/idée.md`]: 'minuscule',
      [`${R}/IDÉE (2).md`]: 'majuscule',
    });
  });
});

describe('names on disk in another letter case or Unicode form', () => {
  it('are imported once and written back to the same file', async () => {
    const nfd = 'Cafe\u0301';
    app = await loadMirrorApp({ files: { [`${R}/IDÉES.MD`]: 'i', [`${R}/${nfd}.md`]: 'c' } });
    await pass();
    await pass();
    expect(app.store.listNotes()).toHaveLength(2);
    for (const note of app.store.listNotes()) app.store.setNoteContent(note.id, `${app.store.getNoteContent(note.id)} modifié`);
    await pass();
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/IDÉES.MD`]: 'i modifié', [`${R}/${nfd}.md`]: 'c modifié' });
    expect(app.store.listNotes()).toHaveLength(2);
  });

  it('keep a directory in its form on disk for new notes of the folder', async () => {
    const nfd = 'E\u0301te\u0301';
    app = await loadMirrorApp({ files: { [`${R}/${nfd}/a.md`]: 'a' } });
    app.store.createNote({ title: 'Nouveau', content: 'n', folderId: app.store.createFolder('Été') });
    await pass();
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/${nfd}/a.md`]: 'a', [`${R}/${nfd}/Nouveau.md`]: 'n' });
    expect(listDirs(app.fs)).toEqual([`${R}/${nfd}`]);
    expect(foldersState(app.store)).toEqual(['Été']);
  });

  it('leave a second file of the same key alone, without importing it or fighting over it', async () => {
    app = await loadMirrorApp({ files: { [`${R}/A.md`]: 'majuscule', [`${R}/a.md`]: 'minuscule' } });
    await pass();
    expect(notesState(app.store)).toEqual({ A: 'majuscule' });
    app.bridge.calls.length = 0;
    await pass();
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/A.md`]: 'majuscule', [`${R}/a.md`]: 'minuscule' });
  });
  it('keep the note\'s text beside the other file\'s when the note\'s own file goes', async () => {
    app = await loadMirrorApp();
    app.store.createNote({ title: 'b', content: 'written by the mirror' });
    await pass();
    putFiles(app.fs, { [`${R}/B.md`]: 'put there by the user' });
    await pass();
    expect(notesState(app.store)).toEqual({ b: 'written by the mirror' });
    app.fs.remove(`${R}/b.md`);
    await pass();
    await pass();
    expect(notesState(app.store)).toEqual({ b: 'put there by the user', 'b (conflit)': 'written by the mirror' });
    expect(Object.values(app.fs.textFiles(R)).sort()).toEqual(['put there by the user', 'written by the mirror']);
  });

  it('remove their own file, not the other one, when their note goes', async () => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'b', content: 'written by the mirror' });
    await pass();
    putFiles(app.fs, { [`${R}/B.md`]: 'put there by the user' });
    app.store.deleteNote(id);
    await pass();
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/B.md`]: 'put there by the user' });
  });
});

describe('what cannot be read', () => {
  const INVALID_UTF8 = [0x66, 0xff, 0xfe, 0x0a];

  it('a file that cannot be read is neither imported nor written over, and counts once readable', async () => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'Texte', content: 'v1' });
    await pass();
    app.fs.writeFile(`${R}/Texte.md`, Buffer.from(INVALID_UTF8));
    app.fs.writeFile(`${R}/Inconnu.md`, Buffer.from(INVALID_UTF8));
    app.store.setNoteContent(id, 'v2 typed in the app');
    await pass();
    expect([...app.fs.readFile(`${R}/Texte.md`)]).toEqual(INVALID_UTF8);
    expect([...app.fs.readFile(`${R}/Inconnu.md`)]).toEqual(INVALID_UTF8);
    expect(notesState(app.store)).toEqual({ Texte: 'v2 typed in the app' });

    app.fs.writeTextFile(`${R}/Texte.md`, 'repaired on disk');
    await pass();
    expect(notesState(app.store)).toEqual({ Texte: 'repaired on disk', 'Texte (conflit)': 'v2 typed in the app' });
  });

  it('a directory that cannot be listed archives no note and deletes no folder', async () => {
    app = await loadMirrorApp();
    const projets = app.store.createFolder('Projets');
    app.store.createNote({ title: 'P', content: 'p', folderId: projets });
    app.store.createNote({ title: 'S', content: 's', folderId: app.store.createFolder('Sous', projets) });
    await pass();
    const files = app.fs.textFiles(R);
    app.bridge.failWhen = (cmd, path) => (cmd === 'plugin:fs|read_dir' && path === `${R}/Projets` ? 'Permission denied (os error 13)' : null);
    await pass();
    expect(notesState(app.store)).toEqual({ 'Projets/P': 'p', 'Projets/Sous/S': 's' });
    expect(foldersState(app.store)).toEqual(['Projets', 'Projets/Sous']);
    app.bridge.failWhen = () => null;
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(app.fs.textFiles(R)).toEqual(files);
    expect(app.store.listNotes()).toHaveLength(2);
  });
});

describe('a chain of directories deeper than a path can name', () => {
  const NAMEABLE = 40;
  const TOO_LONG = 'File name too long (os error 36)';
  const chain = (depth) => [R, ...Array(depth).fill('dd')].join('/');

  it('looks empty below its last nameable level: the rest imports in the first pass, and idling changes nothing', async () => {
    app = await loadMirrorApp({
      files: {
        [`${R}/Haut.md`]: 'en haut',
        [`${chain(3)}/Milieu.md`]: 'au milieu',
        [`${chain(NAMEABLE + 5)}/Fond.md`]: 'trop loin',
      },
    });
    const tooDeep = (path) => typeof path === 'string' && path.split('/').length > NAMEABLE + 1;
    app.bridge.failWhen = (cmd, path) => (cmd.startsWith('plugin:fs|') && tooDeep(path) ? TOO_LONG : null);
    await pass();
    expect(notesState(app.store)).toEqual({ Haut: 'en haut', 'dd/dd/dd/Milieu': 'au milieu' });
    // The last directory that a listing names is a folder, empty as far as anyone can tell.
    expect(foldersState(app.store).at(-1)).toBe(Array(NAMEABLE + 1).fill('dd').join('/'));

    const files = app.fs.textFiles(R);
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(fileCalls('remove')).toEqual([]);
    expect(app.fs.textFiles(R)).toEqual(files);
    expect(app.store.listFolders()).toHaveLength(NAMEABLE + 1);
  });
});

describe('a chain of directories deeper than a run of the pass lists', () => {
  const DEPTH = FIRST_PASS_LEVELS * 2 + 3;
  const chain = (depth) => [R, ...Array(depth).fill('dd')].join('/');
  const deepFile = `${chain(DEPTH)}/Fond.md`;
  const isDeepListing = (cmd, path) => cmd === 'plugin:fs|read_dir' && path.split('/').length > FIRST_PASS_LEVELS + 1;

  // The workspace and the folder each time a directory below the first run's levels is listed.
  function watchDeepListings() {
    const seen = [];
    app.bridge.holdWhen = (cmd, path) => {
      if (isDeepListing(cmd, path)) seen.push({ notes: notesState(app.store), files: app.fs.textFiles(R), removed: fileCalls('remove').length });
    };
    return seen;
  }

  it('lets a top-level note in before the chain is walked, then takes in the bottom', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Haut.md`]: 'en haut', [deepFile]: 'au fond' } });
    const seen = watchDeepListings();
    await pass();
    expect(seen.length).toBeGreaterThan(0);
    expect(seen[0].notes).toEqual({ Haut: 'en haut' });
    const deepTitle = `${Array(DEPTH).fill('dd').join('/')}/Fond`;
    expect(notesState(app.store)).toEqual({ Haut: 'en haut', [deepTitle]: 'au fond' });
    expect(app.store.listFolders()).toHaveLength(DEPTH);

    app.bridge.holdWhen = () => null;
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(fileCalls('remove')).toEqual([]);
  });

  it('removes, archives and writes nothing below the levels a run has not listed', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Haut.md`]: 'en haut', [deepFile]: 'au fond' } });
    await pass();
    const files = app.fs.textFiles(R);
    const deepNote = app.store.listNotes().find((n) => n.title === 'Fond');
    app.store.setNoteContent(deepNote.id, 'au fond, repris dans l\'app');
    const seen = watchDeepListings();
    await pass();
    const written = { ...files, [deepFile]: 'au fond, repris dans l\'app' };
    expect(app.fs.textFiles(R)).toEqual(written);
    // The edit is written by the run that lists its directory, not before; nothing goes meanwhile.
    expect(seen[0].files).toEqual(files);
    for (const { notes, files: filesThen, removed } of seen) {
      expect(Object.keys(notes).filter((title) => title.endsWith('[archivée]'))).toEqual([]);
      expect([files, written]).toContainEqual(filesThen);
      expect(removed).toBe(0);
    }
    expect(app.store.listFolders()).toHaveLength(DEPTH);

    app.fs.remove(chain(FIRST_PASS_LEVELS + 1), { recursive: true });
    await pass();
    expect(app.store.getNote(deepNote.id).archived).toBe(true);
    expect(app.store.listFolders()).toHaveLength(FIRST_PASS_LEVELS);
  });
});

describe('a file longer than a slice of work', () => {
  // Just over two slices, with "\r\n" across the first cut and a lone "\r" across the second.
  const text = `${'a'.repeat(SLICE_UNITS - 1)}\r\n${'b'.repeat(SLICE_UNITS - 2)}\r${'c'.repeat(10)}\r\n# fin`;

  it('is imported whole, the page getting its turns between the read and the change of the document', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: text } });
    let notesWhenThePageHadItsTurn = null;
    app.bridge.holdWhen = (cmd) => {
      if (cmd === 'plugin:fs|read_text_file') setTimeout(() => (notesWhenThePageHadItsTurn = app.store.listNotes().length), 0);
    };
    await pass();
    expect(notesWhenThePageHadItsTurn).toBe(0);
    const [note] = app.store.listNotes();
    expect(app.store.getNoteContent(note.id)).toBe(text.replace(/\r\n?/g, '\n'));

    app.bridge.holdWhen = () => null;
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(fileCalls('read_text_file')).toEqual([]);
    expect(app.fs.readTextFile(`${R}/Long.md`)).toBe(text);
  });
});

describe('a file edited on disk whose note went away in the app since the last pass', () => {
  it.each([
    ['renamed', (store, id) => store.updateNote(id, { title: 'Final' }), { Final: 'v1', Brouillon: 'v2 sur disque' }],
    ['deleted', (store, id) => store.deleteNote(id), { Brouillon: 'v2 sur disque' }],
  ])('is kept as a note when its note was %s', async (_how, goAway, notes) => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'Brouillon', content: 'v1' });
    await pass();
    goAway(app.store, id);
    app.fs.writeTextFile(`${R}/Brouillon.md`, 'v2 sur disque');
    await pass();
    expect(notesState(app.store)).toEqual(notes);
    expect(app.fs.textFiles(R)).toMatchObject({ [`${R}/Brouillon.md`]: 'v2 sur disque' });
  });
});

describe('a directory removed on disk while a pass runs', () => {
  it('archives the notes whose files went with it, as a pass after the removal would', async () => {
    app = await loadMirrorApp();
    const modeles = app.store.createFolder('Modèles');
    app.store.createNote({ title: 'Réunion', content: 'ordre du jour', folderId: modeles });
    await pass();
    let rootListings = 0;
    let release;
    let reached;
    const atSecondScan = new Promise((resolve) => (reached = resolve));
    app.bridge.holdWhen = (cmd, path) => {
      if (cmd !== 'plugin:fs|read_dir' || path !== R || ++rootListings !== 2) return null;
      reached();
      return new Promise((resolve) => (release = resolve));
    };
    const running = app.mirror.syncMirror();
    await atSecondScan; // the files are scanned, the directories not yet
    app.fs.remove(`${R}/Modèles`, { recursive: true });
    const newInApp = app.store.createNote({ title: 'Pas encore écrite', content: 'neuve', folderId: modeles });
    release();
    await running;
    app.bridge.holdWhen = () => null;
    later();
    await pass();
    await pass();
    expect(notesState(app.store)).toEqual({ 'Réunion [archivée]': 'ordre du jour', 'Pas encore écrite': 'neuve' });
    expect(foldersState(app.store)).toEqual([]);
    expect(app.store.getNote(newInApp).folderId).toBeNull();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Pas encore écrite.md`]: 'neuve' });
  });
});

describe('line ends other than "\\n"', () => {
  const cases = [
    { ends: '"\\r\\n"', text: 'ligne1\r\nligne2\r\nligne3\r\n', note: 'ligne1\nligne2\nligne3\n' },
    { ends: 'lone "\\r"', text: 'ligne1\rligne2\rligne3', note: 'ligne1\nligne2\nligne3' },
    { ends: 'mixed', text: 'a\r\nb\rc\nd\r\r\ne', note: 'a\nb\nc\nd\n\ne' },
  ];

  it.each(cases)('with $ends: a file is imported with "\\n" and, idle or touched, neither rewritten nor imported again', async ({ text, note }) => {
    app = await loadMirrorApp({ files: { [`${R}/Fenêtres.md`]: text } });
    await pass();
    expect(notesState(app.store)).toEqual({ Fenêtres: note });
    const [{ id, updatedAt }] = app.store.listNotes();
    app.fs.setMtime(`${R}/Fenêtres.md`, 9_000_000);
    app.bridge.calls.length = 0;
    for (let i = 0; i < 3; i++) await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Fenêtres.md`]: text });
    expect(app.store.listNotes()).toEqual([expect.objectContaining({ id, updatedAt })]);

    app.store.setNoteContent(id, `${note}fin`);
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Fenêtres.md`]: `${note}fin` });
  });

  it.each(cases)('with $ends: a file saved again by another program with only its line ends changed leaves the note alone', async ({ text, note }) => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'Fenêtres', content: note });
    await pass();
    const { updatedAt } = app.store.getNote(id);
    app.fs.writeTextFile(`${R}/Fenêtres.md`, text);
    app.bridge.calls.length = 0;
    await pass();
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(app.store.getNote(id).updatedAt).toBe(updatedAt);
    expect(notesState(app.store)).toEqual({ Fenêtres: note });
  });
});

describe('a write that fails on a full disk', () => {
  const longText = `${'Paragraphe complet. '.repeat(300)}FIN`;
  const frenchText = `${'é'.repeat(1001)}FIN`;
  const cases = [
    { disk: 'writes in place, cut between two characters', full: 'in place', text: longText },
    { disk: 'writes in place, cut inside a character', full: 'in place', text: frenchText },
    { disk: 'replaces files whole', full: 'atomic', text: longText },
  ];

  it.each(cases)('leaves the note whole and is tried again on the next passes, when the disk $disk', async ({ full, text }) => {
    const fs = new FullDiskFs();
    app = await loadMirrorApp({ fs });
    const id = app.store.createNote({ title: 'Long', content: 'début' });
    await pass();
    app.store.setNoteContent(id, text);
    const fresh = app.store.createNote({ title: 'Neuve', content: text });
    fs.full = full;
    await pass();
    await pass();
    expect(notesState(app.store)).toEqual({ Long: text, Neuve: text });

    fs.full = null;
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Long.md`]: text, [`${R}/Neuve.md`]: text });
    expect(notesState(app.store)).toEqual({ Long: text, Neuve: text });
    expect(app.store.getNote(fresh)).not.toBeNull();
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
  });

  it('still takes an edit that another program makes to the file meanwhile, keeping the app\'s text beside it', async () => {
    const fs = new FullDiskFs();
    app = await loadMirrorApp({ fs });
    const id = app.store.createNote({ title: 'Long', content: 'début' });
    await pass();
    app.store.setNoteContent(id, longText);
    fs.full = 'atomic';
    await pass();
    fs.full = null;
    app.fs.writeTextFile(`${R}/Long.md`, 'début, revu ailleurs');
    await pass();
    expect(notesState(app.store)).toEqual({ Long: 'début, revu ailleurs', 'Long (conflit)': longText });
  });
});

describe('two notes with one title, when the older one goes while its file is edited on disk', () => {
  const notesList = () => app.store.listNotes().filter((n) => !n.archived).map((n) => [n.title, app.store.getNoteContent(n.id)]).sort();

  it.each([
    ['deleted', (store, id) => store.deleteNote(id), [['Jumeau', 'A, modifié dehors'], ['Jumeau', 'texte de B']]],
    ['renamed', (store, id) => store.updateNote(id, { title: 'Autre titre' }), [['Autre titre', 'texte de A'], ['Jumeau', 'A, modifié dehors'], ['Jumeau', 'texte de B']]],
    ['archived', (store, id) => store.updateNote(id, { archived: true }), [['Jumeau', 'A, modifié dehors'], ['Jumeau', 'texte de B']]],
  ])('the newer keeps its own file and text, and the edit stays a note of its own, when the older is %s', async (_how, goAway, notes) => {
    app = await loadMirrorApp();
    const older = app.store.createNote({ title: 'Jumeau', content: 'texte de A' });
    later();
    const newer = app.store.createNote({ title: 'Jumeau', content: 'texte de B' });
    await pass();
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Jumeau.md`]: 'texte de A', [`${R}/Jumeau (2).md`]: 'texte de B' });

    app.fs.writeTextFile(`${R}/Jumeau.md`, 'A, modifié dehors');
    goAway(app.store, older);
    await pass();
    await pass();
    expect(app.store.getNoteContent(newer)).toBe('texte de B');
    expect(notesList()).toEqual(notes);
    expect(Object.values(app.fs.textFiles(R)).sort()).toEqual(notes.map(([, text]) => text).sort());
    expect(app.fs.textFiles(R)).toMatchObject({ [`${R}/Jumeau.md`]: 'A, modifié dehors', [`${R}/Jumeau (2).md`]: 'texte de B' });

    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(fileCalls('remove')).toEqual([]);
  });

  it('the newer moves to the plain name once the older\'s file is gone, without losing its own edits on disk', async () => {
    app = await loadMirrorApp();
    const older = app.store.createNote({ title: 'Jumeau', content: 'texte de A' });
    later();
    const newer = app.store.createNote({ title: 'Jumeau', content: 'texte de B' });
    await pass();
    app.fs.writeTextFile(`${R}/Jumeau (2).md`, 'B, modifié dehors');
    app.store.deleteNote(older);
    await pass();
    await pass();
    expect(notesList()).toEqual([['Jumeau', 'B, modifié dehors']]);
    expect(app.store.getNoteContent(newer)).toBe('B, modifié dehors');
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Jumeau.md`]: 'B, modifié dehors' });
  });
});

describe('a file that another program changes while a pass runs, after the scan', () => {
  it.each([
    {
      name: 'is not removed when its note was renamed meanwhile: it comes back as a note',
      change: (store, id) => store.updateNote(id, { title: 'Final' }),
      notes: { Final: 'v1', Brouillon: 'v2 sur disque' },
    },
    {
      name: 'is not written over when its note changed too: the next pass keeps both',
      change: (store, id) => store.setNoteContent(id, 'v2 dans l’app'),
      notes: { Brouillon: 'v2 sur disque', 'Brouillon (conflit)': 'v2 dans l’app' },
    },
  ])('$name', async ({ change, notes }) => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'Brouillon', content: 'v1' });
    app.store.createNote({ title: 'Autre', content: 'a' });
    await pass();
    change(app.store, id);
    app.fs.writeTextFile(`${R}/Autre.md`, 'a, revu');
    let release;
    const held = new Promise((resolve) => (release = resolve));
    let reached;
    const reading = new Promise((resolve) => (reached = resolve));
    app.bridge.holdWhen = (cmd, path) => {
      if (cmd !== 'plugin:fs|read_text_file' || path !== `${R}/Autre.md`) return null;
      reached();
      return held;
    };
    const running = app.mirror.syncMirror();
    await reading;
    app.fs.writeTextFile(`${R}/Brouillon.md`, 'v2 sur disque');
    release();
    await running;
    app.bridge.holdWhen = () => null;
    expect(app.fs.textFiles(R)[`${R}/Brouillon.md`]).toBe('v2 sur disque');
    later();
    await pass();
    await pass();
    expect(notesState(app.store)).toEqual({ ...notes, Autre: 'a, revu' });
    expect(app.fs.textFiles(R)).toMatchObject({ [`${R}/Brouillon.md`]: 'v2 sur disque' });
  });
});

describe('a file that another program replaces just after the mirror wrote it', () => {
  it('is read on the next pass instead of being taken for the mirror\'s own write', async () => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'Course', content: 'v1' });
    await pass();
    app.store.setNoteContent(id, 'v2 dans l’app');
    const file = `${R}/Course.md`;
    app.bridge.calls.length = 0;
    app.bridge.holdWhen = (cmd, path) => {
      const written = app.bridge.calls.some((c) => c.cmd === 'plugin:fs|write_text_file' && c.args.path === file);
      if (cmd !== 'plugin:fs|stat' || path !== file || !written) return null;
      app.bridge.holdWhen = () => null;
      app.fs.writeTextFile(file, `${app.fs.textFiles(R)[file]}\najouté dehors`);
      return null;
    };
    await pass();
    await pass();
    await pass();
    expect(notesState(app.store)).toEqual({ Course: 'v2 dans l’app\najouté dehors' });
    expect(app.fs.textFiles(R)).toEqual({ [file]: 'v2 dans l’app\najouté dehors' });
  });
});
