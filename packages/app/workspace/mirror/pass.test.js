// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import {
  fileCalls as fileCallsOf,
  foldersState,
  later,
  listDirs,
  loadMirrorApp,
  notesState,
  passOf,
  usePassTestHooks,
} from './desktop-bridge.fixture.js';

vi.mock('../persistence/persistence.js', () => import('./loaded-persistence.fixture.js'));

const R = 'OrvanneNotes';
let app;

usePassTestHooks();

const pass = () => passOf(app);
const fileCalls = (cmd) => fileCallsOf(app, cmd);

describe('a pass, before and after', () => {
  // files: the folder before; setup: the workspace before the first pass; change: what happens
  // between the first and the second pass (none: one pass only). Then the folder and the workspace.
  const cases = [
    {
      name: 'writes new notes under their folders with safe names',
      setup: ({ store }) => {
        const projets = store.createFolder('Projets');
        const ete = store.createFolder('Été', projets);
        store.createNote({ title: 'Compte rendu: 3/4', content: 'a', folderId: ete });
        store.createNote({ title: '   ', content: 'b', folderId: ete });
      },
      files: { [`${R}/Projets/Été/Compte rendu- 3-4.md`]: 'a', [`${R}/Projets/Été/note.md`]: 'b' },
      notes: { 'Projets/Été/Compte rendu: 3/4': 'a', 'Projets/Été/   ': 'b' },
    },
    {
      name: 'lets a file edited on disk replace its note, keeping an edit in the app as a conflict copy beside it',
      setup: ({ store }) => store.createNote({ title: 'Idée', content: 'v1', folderId: store.createFolder('Projets') }),
      change: ({ store, fs }) => {
        store.setNoteContent(store.listNotes()[0].id, 'typed in the app');
        fs.writeTextFile(`${R}/Projets/Idée.md`, 'typed on disk');
      },
      files: { [`${R}/Projets/Idée.md`]: 'typed on disk', [`${R}/Projets/Idée (conflit).md`]: 'typed in the app' },
      notes: { 'Projets/Idée': 'typed on disk', 'Projets/Idée (conflit)': 'typed in the app' },
    },
    {
      name: 'keeps the name of a file that matches its note in another letter case',
      before: { [`${R}/Idées.MD`]: 'x' },
      setup: ({ store }) => store.createNote({ title: 'Idées', content: 'x' }),
      change: ({ store }) => store.setNoteContent(store.listNotes()[0].id, 'y'),
      files: { [`${R}/Idées.MD`]: 'y' },
      notes: { Idées: 'y' },
    },
    {
      name: 'imports a file named with two blanks and writes it again under its safe name',
      before: { [`${R}/a  b.md`]: 't' },
      files: { [`${R}/a b.md`]: 't' },
      notes: { 'a  b': 't' },
    },
    {
      name: 'turns new files in new directories into notes, making each folder once',
      before: { [`${R}/Réunions/2024/Bilan.md`]: 'b', [`${R}/Réunions/2024/Plan.md`]: 'p' },
      files: { [`${R}/Réunions/2024/Bilan.md`]: 'b', [`${R}/Réunions/2024/Plan.md`]: 'p' },
      notes: { 'Réunions/2024/Bilan': 'b', 'Réunions/2024/Plan': 'p' },
      folders: ['Réunions', 'Réunions/2024'],
    },
    {
      name: 'archives the note of a file deleted on disk',
      setup: ({ store }) => store.createNote({ title: 'Bilan', content: 'b' }),
      change: ({ fs }) => fs.remove(`${R}/Bilan.md`),
      files: {},
      notes: { 'Bilan [archivée]': 'b' },
    },
    {
      name: 'writes the file again when its archived note comes back',
      setup: ({ store }) => store.createNote({ title: 'Bilan', content: 'b' }),
      change: async ({ store, fs }) => {
        fs.remove(`${R}/Bilan.md`);
        await pass();
        store.updateNote(store.listNotes()[0].id, { archived: false });
      },
      files: { [`${R}/Bilan.md`]: 'b' },
      notes: { Bilan: 'b' },
    },
    {
      name: 'archives the notes of a directory deleted on disk and deletes its folder',
      setup: ({ store }) => {
        const projets = store.createFolder('Projets');
        store.createNote({ title: 'Plan', content: 'p', folderId: store.createFolder('Sous', projets) });
        store.createNote({ title: 'Liste', content: 'l', folderId: projets });
      },
      change: ({ fs }) => fs.remove(`${R}/Projets`, { recursive: true }),
      files: {},
      notes: { 'Plan [archivée]': 'p', 'Liste [archivée]': 'l' },
      folders: [],
      dirs: [],
    },
    {
      name: 'moves the file of a renamed or moved note and removes those of archived and deleted notes',
      setup: ({ store }) => {
        store.createFolder('Archives');
        for (const title of ['Ancien', 'Déplacé', 'Archivé', 'Supprimé']) store.createNote({ title, content: title });
      },
      change: ({ store }) => {
        const byTitle = Object.fromEntries(store.listNotes().map((n) => [n.title, n.id]));
        store.updateNote(byTitle.Ancien, { title: 'Nouveau' });
        store.moveNotes([byTitle['Déplacé']], store.listFolders()[0].id);
        store.updateNote(byTitle['Archivé'], { archived: true });
        store.deleteNote(byTitle['Supprimé']);
      },
      files: { [`${R}/Nouveau.md`]: 'Ancien', [`${R}/Archives/Déplacé.md`]: 'Déplacé' },
      notes: { Nouveau: 'Ancien', 'Archives/Déplacé': 'Déplacé', 'Archivé [archivée]': 'Archivé' },
    },
    {
      name: 'makes a directory for a new folder and removes those of renamed and deleted folders',
      setup: ({ store }) => {
        store.createFolder('Renommé');
        store.createFolder('Supprimé');
      },
      change: ({ store }) => {
        const byName = Object.fromEntries(store.listFolders().map((f) => [f.name, f.id]));
        store.renameFolder(byName['Renommé'], 'Nom neuf');
        store.deleteFolder(byName['Supprimé']);
        store.createFolder('Neuf');
      },
      files: {},
      notes: {},
      folders: ['Neuf', 'Nom neuf'],
      dirs: [`${R}/Neuf`, `${R}/Nom neuf`],
    },
    {
      name: 'turns a new empty directory into a folder',
      setup: ({ fs }) => fs.mkdir(`${R}/Vide/Dedans`, { recursive: true }),
      files: {},
      notes: {},
      folders: ['Vide', 'Vide/Dedans'],
      dirs: [`${R}/Vide`, `${R}/Vide/Dedans`],
    },
    {
      name: 'writes a pasted image to assets, which never becomes a folder',
      before: { [`${R}/assets/mine.txt`]: 'kept' },
      setup: ({ attachments }) => attachments.storeImageDataUrl('data:image/png;base64,iVBORw0K'),
      files: ({ attachments }) => ({
        [`${R}/assets/mine.txt`]: 'kept',
        [`${R}/assets/${attachments.listAttachments()[0].name}`]: expect.stringContaining('PNG'),
      }),
      notes: {},
      folders: [],
    },
  ];

  it.each(cases)('$name', async ({ before = {}, setup, change, files, notes, folders, dirs }) => {
    app = await loadMirrorApp({ files: before });
    await setup?.(app);
    await pass();
    if (change) {
      await change(app);
      later();
      await pass();
    }
    expect(app.fs.textFiles(R)).toEqual(typeof files === 'function' ? files(app) : files);
    expect(notesState(app.store)).toEqual(notes);
    if (folders) expect(foldersState(app.store)).toEqual(folders);
    if (dirs) expect(listDirs(app.fs)).toEqual(dirs);
  });
});

describe('what a pass reads and writes', () => {
  it.each([
    { program: 'whose listing gives each file’s metadata', listingMetadata: true, stats: 0 },
    { program: 'whose listing gives names only', listingMetadata: false, stats: 4 },
  ])('neither reads nor writes anything when nothing changed, with a program $program', async ({ listingMetadata, stats }) => {
    app = await loadMirrorApp({ files: { [`${R}/Dossier/Sur disque.md`]: 'd' }, listingMetadata });
    app.store.createNote({ title: 'Dans l’app', content: 'a' });
    await pass();
    app.bridge.calls.length = 0;
    await pass();
    await pass();
    expect(fileCalls('read_text_file')).toEqual([]);
    expect(fileCalls('write_text_file')).toEqual([]);
    expect(fileCalls('remove')).toEqual([]);
    expect(fileCalls('stat')).toHaveLength(stats);
  });

  it('takes in many new files a batch at a time, each batch in one transaction', async () => {
    // 600 files in three directories, one unreadable: the notes are the files', made in few transactions.
    const files = {};
    for (let i = 0; i < 600; i += 1) files[`${R}/D${i % 3}/n${i}.md`] = `texte ${i}`;
    app = await loadMirrorApp({ files });
    app.bridge.failWhen = (cmd, path) => (cmd === 'plugin:fs|read_text_file' && path === `${R}/D1/n1.md` ? 'Input/output error' : null);
    const { workspaceDoc, notesMap } = await import('../document/doc.js');
    let growing = 0;
    let size = notesMap.size;
    const count = () => {
      if (notesMap.size > size) growing += 1;
      size = notesMap.size;
    };
    workspaceDoc.on('afterTransaction', count);
    await pass();
    workspaceDoc.off('afterTransaction', count);
    const expected = {};
    for (let i = 0; i < 600; i += 1) if (i !== 1) expected[`D${i % 3}/n${i}`] = `texte ${i}`;
    expect(notesState(app.store)).toEqual(expected);
    expect(app.fs.readFile(`${R}/D1/n1.md`).toString()).toBe('texte 1');
    expect(app.records.mirrorFileRecords.has(`${R}/D1/n1.md`.toLowerCase())).toBe(false);
    expect(growing).toBe(3);
  });

  it('records each file with its hash, time, size and note, and each folder directory', async () => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'abc', content: 'abc', folderId: app.store.createFolder('D') });
    await pass();
    const key = `${R}/D/abc.md`.toLowerCase();
    expect(JSON.parse(localStorage.getItem('orvanne.mirror.synced'))).toEqual({
      [key]: { h: '193485963:3', m: 1_000_000, s: 3, n: id },
    });
    expect(JSON.parse(localStorage.getItem('orvanne.mirror.syncedDirs'))).toEqual({ 'orvannenotes/d': `${R}/D` });
  });

  it('updates only the record of a file touched without a change', async () => {
    app = await loadMirrorApp();
    const id = app.store.createNote({ title: 'Touché', content: 'same' });
    await pass();
    const { updatedAt } = app.store.getNote(id);
    app.fs.setMtime(`${R}/Touché.md`, 5_000_000);
    await pass();
    expect(app.store.getNote(id).updatedAt).toBe(updatedAt);
    expect(app.records.mirrorFileRecords.get('orvannenotes/touché.md')).toMatchObject({ m: 5_000_000 });
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCalls('read_text_file')).toEqual([]);
  });

  it('writes an image once and never reads, replaces or removes a file in assets', async () => {
    app = await loadMirrorApp();
    const ref = app.attachments.storeImageDataUrl('data:image/png;base64,iVBORw0K');
    await pass();
    const path = `${R}/${ref}`;
    expect([...app.fs.readFile(path)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a]);
    app.fs.writeTextFile(path, 'changed by the user');
    await pass();
    expect(app.fs.readFile(path).toString()).toBe('changed by the user');
    app.fs.remove(path);
    await pass();
    expect([...app.fs.readFile(path)]).toHaveLength(6);
    expect(fileCalls('write_file')).toHaveLength(2);
    expect(fileCalls('read_text_file')).toEqual([]);
  });

  it('loads older records: a plain hash counts as a record of unknown time and size', async () => {
    localStorage.setItem('orvanne.mirror.synced', JSON.stringify({ 'orvannenotes/a.md': '1:1', 'orvannenotes/b.md': 7, 'orvannenotes/c.md': { h: 'x', m: 1, s: 2 } }));
    localStorage.setItem('orvanne.mirror.syncedDirs', '{not json');
    app = await loadMirrorApp();
    expect(Object.fromEntries(app.records.mirrorFileRecords)).toEqual({
      'orvannenotes/a.md': { h: '1:1', m: 0, s: -1 },
      'orvannenotes/c.md': { h: 'x', m: 1, s: 2 },
    });
    expect(app.records.mirrorDirRecords.size).toBe(0);
  });

  it('logs a pass that cannot list the root and keeps the stored records', async () => {
    app = await loadMirrorApp();
    app.store.createNote({ title: 'N', content: 'n' });
    await pass();
    const stored = [localStorage.getItem('orvanne.mirror.synced'), localStorage.getItem('orvanne.mirror.syncedDirs')];
    app.store.createNote({ title: 'Autre', content: 'o' });
    app.bridge.failWhen = (cmd, path) => (cmd === 'plugin:fs|read_dir' && path === R ? 'Permission denied (os error 13)' : null);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await pass();
    expect(warn).toHaveBeenCalledWith('Miroir Markdown : synchro impossible', 'Permission denied (os error 13)');
    warn.mockRestore();
    expect([localStorage.getItem('orvanne.mirror.synced'), localStorage.getItem('orvanne.mirror.syncedDirs')]).toEqual(stored);
    expect(fileCalls('write_text_file')).toHaveLength(1);
  });

  it('does nothing at all in a plain web page', async () => {
    app = await loadMirrorApp({ desktop: false });
    app.store.createNote({ title: 'N' });
    await app.mirror.syncMirror();
    app.mirror.startMirror();
    expect(localStorage.getItem('orvanne.mirror.synced')).toBeNull();
  });
});

describe('ensureFolderChain', () => {
  it('reuses folders by safe name or by key, creates the rest with the names unchanged', async () => {
    app = await loadMirrorApp();
    const { store, mirror } = app;
    const projets = store.createFolder('Projets');
    const ete = store.createFolder('Été: bilan', projets);
    expect(mirror.ensureFolderChain([])).toBeNull();
    expect(mirror.ensureFolderChain(['Projets', '', 'Été- bilan'])).toBe(ete);
    expect(mirror.ensureFolderChain(['PROJETS'])).toBe(projets);
    const made = mirror.ensureFolderChain(['Projets', 'Neuf: 1']);
    expect(store.folderPath(made)).toEqual(['Projets', 'Neuf: 1']);
    expect(store.listFolders()).toHaveLength(3);
  });
});
