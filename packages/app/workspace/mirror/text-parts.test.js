// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { fileCalls as fileCallsOf, loadMirrorApp, passOf, usePassTestHooks } from './desktop-bridge.fixture.js';

vi.mock('../persistence.js', () => import('./loaded-persistence.fixture.js'));
// Small slices, so that a text a few parts long stays small.
vi.mock('./slices.js', async (actual) => ({ ...(await actual()), SLICE_UNITS: 16 }));

import { TEXT_PART_UNITS, partEnd } from './text-parts.js';

const R = 'OrvanneNotes';
let app;

usePassTestHooks();

const pass = () => passOf(app);

// Three parts and a bit, with "\r\n" and a surrogate pair across the cuts.
const part = TEXT_PART_UNITS;
const fileText = `${'a'.repeat(part - 1)}😀${'b'.repeat(part - 2)}\r\n${'c'.repeat(part)}é✓\r\n# fin`;
const noteText = fileText.replace(/\r\n?/g, '\n');

describe('partEnd', () => {
  it.each([
    ['a part further on', 'x'.repeat(2 * part), 0, part],
    ['the end of the text', 'x'.repeat(part + 3), part, part + 3],
    ['before a pair the cut would halve', `${'x'.repeat(part - 1)}😀`, 0, part - 1],
    ['after a pair that ends at the cut', `${'x'.repeat(part - 2)}😀x`, 0, part],
  ])('ends %s', (_case, text, start, end) => {
    expect(partEnd(text, start)).toBe(end);
  });
});

describe('a file a few parts long', () => {
  it.each([
    ['imported as a new note', false],
    ['taken in by the note that kept the file', true],
  ])('is %s a part a turn, whole in the end, and nothing partial is written or captured', async (_case, known) => {
    app = await loadMirrorApp({ files: { [`${R}/Long.md`]: known ? 'avant' : fileText } });
    if (known) {
      await pass();
      app.fs.writeTextFile(`${R}/Long.md`, fileText);
    }
    const { contentsMap } = await import('../doc.js');
    const { HistoryCapture } = await import('../history.js');
    const saved = [];
    const capture = new HistoryCapture(contentsMap, { save: (id, text) => saved.push([id, text]), forget: () => {} });

    // A timer set as the note first changes fires while its text is still coming in.
    const lengthsAtTurn = [];
    let set = false;
    const onChange = () => {
      if (set) return;
      set = true;
      setTimeout(() => lengthsAtTurn.push(contentsMap.toJSON()[Object.keys(contentsMap.toJSON())[0]].length), 0);
    };
    contentsMap.observeDeep(onChange);
    app.bridge.calls.length = 0;
    await pass();
    contentsMap.unobserveDeep(onChange);

    expect(lengthsAtTurn).toHaveLength(1);
    expect(lengthsAtTurn[0]).toBeGreaterThan(0);
    expect(lengthsAtTurn[0]).toBeLessThan(noteText.length);
    const [note] = app.store.listNotes();
    expect(app.store.listNotes()).toHaveLength(1);
    expect(app.store.getNoteContent(note.id)).toBe(noteText);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
    expect(app.fs.readTextFile(`${R}/Long.md`)).toBe(fileText);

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
    const { contentsMap } = await import('../doc.js');
    let deleted = false;
    const onChange = () => {
      if (deleted) return;
      deleted = true;
      setTimeout(() => app.store.deleteNote(app.store.listNotes()[0].id), 0);
    };
    contentsMap.observeDeep(onChange);
    await pass();
    contentsMap.unobserveDeep(onChange);
    expect(app.store.listNotes()).toEqual([]);
    expect(contentsMap.size).toBe(0);
    expect(fileCallsOf(app, 'write_text_file')).toEqual([]);
  });
});
