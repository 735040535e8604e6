// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadMirrorApp, putFiles } from './desktop-bridge.fixture.js';

const persistence = vi.hoisted(() => ({ whenSynced: Promise.resolve() }));
vi.mock('../persistence/persistence.js', () => ({
  get whenSynced() {
    return persistence.whenSynced;
  },
  persistenceFailure: new Promise(() => {}),
  onceSynced: () => () => {},
  workspacePersistence: null,
}));

const R = 'OrvanneNotes';
let app;

const realTick = () => new Promise((resolve) => setImmediate(resolve));
async function flush() {
  for (let i = 0; i < 30; i++) await realTick();
}
/** Passes started so far: each one lists the root twice. */
const passes = () => app.bridge.calls.filter((c) => c.cmd === 'plugin:fs|read_dir' && c.args.path === R).length / 2;
async function advance(ms) {
  await vi.advanceTimersByTimeAsync(ms);
  await flush();
}
/** Lets a started pass run to its end: its slices wait on (fake) timers, so timers and ticks until no file call comes. */
async function settle() {
  let seen = -1;
  while (seen !== app.bridge.calls.length) {
    seen = app.bridge.calls.length;
    await advance(0);
  }
}

/** A started mirror over a settled folder, with fake timers from here on. */
async function startedMirror() {
  app = await loadMirrorApp({ files: { [`${R}/Dossier/Déjà.md`]: 'déjà là' } });
  await app.mirror.syncMirror();
  await app.mirror.syncMirror();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  app.mirror.startMirror();
  await advance(300);
  await settle();
  app.bridge.calls.length = 0;
}

// Each test loads fresh modules; the listeners of earlier copies must not fire into later tests.
const installed = [];
for (const target of [window, document]) {
  const add = target.addEventListener.bind(target);
  target.addEventListener = (type, fn, options) => {
    installed.push(() => target.removeEventListener(type, fn, options));
    add(type, fn, options);
  };
}

beforeEach(() => {
  localStorage.clear();
  persistence.whenSynced = Promise.resolve();
});
afterEach(() => {
  installed.splice(0).forEach((remove) => remove());
  vi.useRealTimers();
});

describe('when passes run', () => {
  it('starts the first pass 300 ms after start-up', async () => {
    app = await loadMirrorApp();
    await app.mirror.syncMirror();
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    app.bridge.calls.length = 0;
    app.mirror.startMirror();
    await advance(299);
    expect(passes()).toBe(0);
    await advance(1);
    expect(passes()).toBe(1);
  });

  it('runs a pass 800 ms after the last change of note texts, notes or folders, not of boards', async () => {
    await startedMirror();
    const id = app.store.createNote({ title: 'N' });
    await advance(500);
    app.store.setNoteContent(id, 'texte');
    await advance(500);
    app.store.createFolder('F');
    await advance(799);
    expect(passes()).toBe(0);
    await advance(1);
    expect(passes()).toBe(1);
    await advance(5_000);
    app.bridge.calls.length = 0;
    app.store.boardsMap.set('b', 'tableau');
    await advance(5_000);
    expect(passes()).toBe(0);
  });

  it.each([
    { when: 'the window gains focus', delay: 200, fire: () => window.dispatchEvent(new Event('focus')) },
    { when: 'the page becomes visible', delay: 200, fire: () => document.dispatchEvent(new Event('visibilitychange')) },
    { when: 'a file changes in the folder', delay: 400, fire: () => app.fs.writeTextFile(`${R}/Dossier/Déjà.md`, 'changé') },
    { when: 'the palette command runs', delay: 0, fire: () => app.mirror.syncMirrorNow() },
  ])('runs a pass when $when, after $delay ms', async ({ fire, delay }) => {
    await startedMirror();
    fire();
    if (delay > 0) {
      await advance(delay - 1);
      expect(passes()).toBe(0);
    }
    await advance(1);
    expect(passes()).toBe(1);
  });

  it('runs no pass when the page becomes hidden', async () => {
    await startedMirror();
    const visibility = vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    document.dispatchEvent(new Event('visibilitychange'));
    await advance(5_000);
    visibility.mockRestore();
    expect(passes()).toBe(0);
  });

  it('runs exactly one more pass, 400 ms after the end of a pass during which passes were asked for', async () => {
    await startedMirror();
    let release;
    const held = new Promise((resolve) => (release = resolve));
    app.bridge.holdWhen = (cmd, path) => (cmd === 'plugin:fs|read_dir' && path === R ? held : null);
    app.mirror.syncMirrorNow();
    await advance(0);
    for (const delay of [0, 100, 800]) {
      app.mirror.scheduleMirrorSync(delay);
      await advance(delay);
    }
    await app.mirror.syncMirror();
    app.bridge.holdWhen = () => null;
    release();
    await flush();
    app.bridge.calls.length = 0;
    await advance(399);
    expect(passes()).toBe(0);
    await advance(1);
    expect(passes()).toBe(1);
    await advance(5_000);
    expect(passes()).toBe(1);
  });
});

describe('the workspace not loaded yet', () => {
  it('is never read: the pass waits until the stored state has loaded', async () => {
    let loaded;
    persistence.whenSynced = new Promise((resolve) => (loaded = resolve));
    app = await loadMirrorApp();
    app.store.createNote({ title: 'Chargée', content: 'c' });
    const pass = app.mirror.syncMirror();
    app.mirror.syncMirror();
    await flush();
    expect(app.bridge.calls).toEqual([]);
    loaded();
    await pass;
    expect(app.fs.textFiles(R)).toEqual({ [`${R}/Chargée.md`]: 'c' });
  });
});

describe('the live watch', () => {
  it('logs when it cannot be set up and leaves the other triggers working', async () => {
    app = await loadMirrorApp();
    await app.mirror.syncMirror();
    app.bridge.failWhen = (cmd) => (cmd === 'plugin:fs|watch' ? 'watch refused' : null);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    app.mirror.startMirror();
    await advance(300);
    expect(warn).toHaveBeenCalledWith('Miroir Markdown : surveillance en direct indisponible', 'watch refused');
    warn.mockRestore();
    await settle();
    app.bridge.calls.length = 0;
    window.dispatchEvent(new Event('focus'));
    await advance(200);
    expect(passes()).toBe(1);
  });
});

describe('steady typing', () => {
  const TYPING_MS = 20_000;
  const KEYSTROKE_MS = 250;

  it('still runs a pass at least every 5 s, and an edit made on disk meanwhile loses no typed word', async () => {
    await startedMirror();
    const id = app.store.createNote({ title: 'Dictée', content: 'début' });
    await advance(5_000);
    const file = `${R}/Dictée.md`;
    expect(app.fs.textFiles(R)[file]).toBe('début');
    app.bridge.calls.length = 0;

    const typed = [];
    const passStarts = [];
    for (let t = 0; t < TYPING_MS; t += KEYSTROKE_MS) {
      const word = ` mot${t}`;
      const text = app.store.getNoteText(id);
      text.insert(text.length, word);
      typed.push(word.trim());
      if (t === 3_000) app.fs.writeTextFile(file, `${app.fs.textFiles(R)[file]} DEHORS`);
      const before = passes();
      await advance(KEYSTROKE_MS);
      if (passes() > before) passStarts.push(t);
    }
    expect(passStarts.length).toBeGreaterThanOrEqual(TYPING_MS / 5_000 - 1);
    for (let i = 1; i < passStarts.length; i++) expect(passStarts[i] - passStarts[i - 1]).toBeLessThanOrEqual(5_000);

    await advance(10_000);
    const notes = app.store.listNotes().map((n) => app.store.getNoteContent(n.id));
    const everything = notes.join('\n');
    for (const word of [...typed, 'DEHORS']) expect(everything).toContain(word);
    expect(Object.values(app.fs.textFiles(R)).sort()).toEqual(notes.sort());
  });
});

describe('the live watch after the folder is removed', () => {
  it.each([
    ['made again by the mirror', () => {}],
    ['restored at once by the user', () => putFiles(app.fs, { [`${R}/Dossier/Déjà.md`]: 'déjà là' })],
  ])('is set up again when the folder is %s', async (_how, restore) => {
    await startedMirror();
    app.fs.remove(R, { recursive: true });
    restore();
    await advance(400);
    expect(passes()).toBeGreaterThanOrEqual(1);
    await advance(5_000);
    expect(app.fs.watchCount).toBe(1);

    app.bridge.calls.length = 0;
    putFiles(app.fs, { [`${R}/Retour.md`]: 'de retour' });
    await advance(399);
    expect(passes()).toBe(0);
    await advance(1);
    expect(passes()).toBe(1);
    await advance(1_000);
    expect(app.store.listNotes().map((n) => n.title)).toContain('Retour');
  });

  it('is set up again when a pass finds the folder gone, even unreported', async () => {
    await startedMirror();
    // The folder goes without the watch reporting it (its only watch ends first).
    expect(app.fs.unwatch(1)).toBe(true);
    app.fs.remove(R, { recursive: true });
    window.dispatchEvent(new Event('focus'));
    await advance(5_000);
    expect(app.fs.watchCount).toBe(1);
    app.bridge.calls.length = 0;
    putFiles(app.fs, { [`${R}/Retour.md`]: 'de retour' });
    await advance(400);
    expect(passes()).toBe(1);
  });
});
