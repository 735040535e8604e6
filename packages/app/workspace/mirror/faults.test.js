// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import {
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

vi.mock('../persistence.js', () => import('./loaded-persistence.fixture.js'));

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
    expect(notesState(app.store)).toEqual({ Texte: 'repaired on disk' });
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
