// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { fileCalls as fileCallsOf, loadMirrorApp, passOf, usePassTestHooks } from './desktop-bridge.fixture.js';

vi.mock('../persistence/persistence.js', () => import('./loaded-persistence.fixture.js'));
// Small slices, so that a text a few parts long stays small.
vi.mock('./slices.js', async (actual) => ({ ...(await actual()), SLICE_UNITS: 16 }));
// The tags read from each text, to tell when the note's facts were read.
const tagReads = vi.hoisted(() => []);
vi.mock('../search/text-facts.js', async (actual) => {
  const module = await actual();
  return { ...module, extractTagsAndLinks: (text) => (tagReads.push(text), module.extractTagsAndLinks(text)) };
});

import { TEXT_PART_UNITS } from './text-parts.js';

const R = 'OrvanneNotes';
let app;

usePassTestHooks();

const pass = () => passOf(app);

// Three parts and a bit, with "\r\n", tags and a surrogate pair across the cuts.
const part = TEXT_PART_UNITS;
const fileText = `#un ${'a'.repeat(part - 5)}😀${'b'.repeat(part - 2)}\r\n#deux ${'c'.repeat(part)}é✓\r\n# fin [[Lien]]`;
const noteText = fileText.replace(/\r\n?/g, '\n');
const otherText = `#autre ${'d'.repeat(3 * part)}\n[[Ailleurs]]`;

// Calls `onTurn` in the first turn after the notes' texts first change, while the rest comes in.
async function atFirstTurn(onTurn) {
  const { contentsMap } = await import('../document/doc.js');
  let set = false;
  const onChange = () => {
    if (set) return;
    set = true;
    setTimeout(onTurn, 0);
  };
  contentsMap.observeDeep(onChange);
  return () => contentsMap.unobserveDeep(onChange);
}

const onlyNote = () => {
  expect(app.store.listNotes()).toHaveLength(1);
  return app.store.listNotes()[0];
};

describe('a file a few parts long', () => {
  it.each([
    ['imported as a new note', false],
    ['taken in by the note that kept the file', true],
  ])('is %s a part a turn, whole in the end, and nothing partial is written, captured or read for facts', async (_case, known) => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: known ? '#avant' : fileText } });
    if (known) {
      await pass();
      app.fs.writeTextFile(`${R}/Long.md`, fileText);
    }
    const { contentsMap } = await import('../document/doc.js');
    const { HistoryCapture } = await import('../history/history.js');
    const { tagTreeIndex } = await import('../search/tag-tree.js');
    const saved = [];
    const capture = new HistoryCapture(contentsMap, { save: (id, text) => saved.push([id, text]), forget: () => {} });
    // The sidebar's tag rows, drawn again after each change.
    const tree = tagTreeIndex();
    const draw = () => setTimeout(() => tree.current(), 0);
    contentsMap.observeDeep(draw);
    tree.current();

    const lengthsAtTurn = [];
    const stop = await atFirstTurn(() => lengthsAtTurn.push(app.store.getNoteContent(app.store.listNotes()[0].id).length));
    app.bridge.calls.length = 0;
    tagReads.length = 0;
    await pass();
    stop();

    expect(lengthsAtTurn).toHaveLength(1);
    expect(lengthsAtTurn[0]).toBeGreaterThan(0);
    expect(lengthsAtTurn[0]).toBeLessThan(noteText.length);
    const note = onlyNote();
    expect(app.store.getNoteContent(note.id)).toBe(noteText);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
    expect(app.fs.readTextFile(`${R}/Long.md`)).toBe(fileText);

    // The note's tags were read once, from its whole text, and the tree shows them.
    await vi.waitFor(() => expect([...tree.current().root.children.keys()]).toEqual(['un', 'deux']));
    expect(tagReads).toEqual([noteText]);
    contentsMap.unobserveDeep(draw);

    capture.captureChangedNotes();
    expect(saved).toEqual([[note.id, noteText]]);
    capture.destroy();

    // The note's hash is the file's: the next pass neither reads nor writes it.
    app.bridge.calls.length = 0;
    await pass();
    expect(fileCallsOf(app, 'read_text_file')).toEqual([]);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
  });

  it('stops when the note is deleted while its text comes in, and writes nothing', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: fileText } });
    const { contentsMap } = await import('../document/doc.js');
    const stop = await atFirstTurn(() => app.store.deleteNote(app.store.listNotes()[0].id));
    await pass();
    stop();
    expect(app.store.listNotes()).toEqual([]);
    expect(contentsMap.size).toBe(0);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
  });

  it('keeps what is typed meanwhile, and its next pass writes the note', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: fileText } });
    const stop = await atFirstTurn(() => app.store.getNoteText(app.store.listNotes()[0].id).insert(0, 'Tapé. '));
    await pass();
    stop();
    const typed = `Tapé. ${noteText}`;
    expect(app.store.getNoteContent(onlyNote().id)).toBe(typed);
    expect(app.fs.readTextFile(`${R}/Long.md`)).toBe(typed);
  });

  it('changed on disk while its text comes in: taken whole as read, then as changed, nothing written', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: fileText } });
    const stop = await atFirstTurn(() => app.fs.writeTextFile(`${R}/Long.md`, otherText));
    await pass();
    stop();
    expect(app.store.getNoteContent(onlyNote().id)).toBe(noteText);
    await pass();
    expect(app.store.getNoteContent(onlyNote().id)).toBe(otherText);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
    expect(app.fs.readTextFile(`${R}/Long.md`)).toBe(otherText);
  });

  it.each([
    ['as it was', null, noteText],
    ['changed on disk meanwhile', otherText, otherText],
  ])('left cut off by a stop of the program takes its file %s on the next start, without a conflict copy or a write', async (_case, changed, expected) => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: fileText } });
    const Y = await import('yjs');
    const { workspaceDoc } = await import('../document/doc.js');
    // What the program had stored when it stopped, at the first turn of the parts.
    let stopped = null;
    const stop = await atFirstTurn(() => {
      stopped = { update: Y.encodeStateAsUpdate(workspaceDoc), storage: { ...localStorage } };
      if (changed) app.fs.writeTextFile(`${R}/Long.md`, changed);
    });
    await pass();
    stop();

    localStorage.clear();
    for (const [key, value] of Object.entries(stopped.storage)) localStorage.setItem(key, value);
    const { fs } = app;
    app = await loadMirrorApp({ fs });
    const restarted = await import('yjs');
    restarted.applyUpdate((await import('../document/doc.js')).workspaceDoc, stopped.update);
    expect(app.store.getNoteContent(onlyNote().id).length).toBeLessThan(noteText.length);
    await pass();
    expect(app.store.getNoteContent(onlyNote().id)).toBe(expected);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
    expect(app.fs.readTextFile(`${R}/Long.md`)).toBe(changed ?? fileText);
    expect(localStorage.getItem('orvanne.mirror.incoming')).toBeNull();
  });

  it('left cut off, its file gone by the next start: archived, not written', async () => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: fileText } });
    const Y = await import('yjs');
    const { workspaceDoc } = await import('../document/doc.js');
    let stopped = null;
    const stop = await atFirstTurn(() => {
      stopped = { update: Y.encodeStateAsUpdate(workspaceDoc), storage: { ...localStorage } };
    });
    await pass();
    stop();
    app.fs.remove(`${R}/Long.md`);

    localStorage.clear();
    for (const [key, value] of Object.entries(stopped.storage)) localStorage.setItem(key, value);
    const { fs } = app;
    app = await loadMirrorApp({ fs });
    (await import('yjs')).applyUpdate((await import('../document/doc.js')).workspaceDoc, stopped.update);
    await pass();
    expect(onlyNote().archived).toBe(true);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
    expect(app.fs.exists(`${R}/Long.md`)).toBe(false);
  });
});
