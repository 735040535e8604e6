// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadMirrorApp } from './desktop-bridge.fixture.js';

const persistence = vi.hoisted(() => ({ whenSynced: Promise.resolve() }));
vi.mock('../persistence.js', () => ({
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

/** A started mirror over a settled folder, with fake timers from here on. */
async function startedMirror() {
  app = await loadMirrorApp({ files: { [`${R}/Dossier/Déjà.md`]: 'déjà là' } });
  await app.mirror.syncMirror();
  await app.mirror.syncMirror();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
  app.mirror.startMirror();
  await advance(300);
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
    app.bridge.calls.length = 0;
    window.dispatchEvent(new Event('focus'));
    await advance(200);
    expect(passes()).toBe(1);
  });
});
