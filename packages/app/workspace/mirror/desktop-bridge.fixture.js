// For unit tests: a desktop bridge on `window` whose file-system commands play against the
// in-memory Documents folder, with links, failures and held calls on demand.
import { afterEach, beforeEach, vi } from 'vitest';
import { MemoryFs, scopedPath } from '../../../../tests/e2e/support/memory-fs.js';

const BRIDGE_GLOBAL = '__ORVANNE_BRIDGE__';
const LINK_FOLLOWED = 'link followed';

const isAtOrBelow = (path, dir) => path === dir || path.startsWith(`${dir}/`);
const parentOf = (path) => path.slice(0, path.lastIndexOf('/'));
const nameOf = (path) => path.slice(path.lastIndexOf('/') + 1);

/**
 * The in-memory folder plus symbolic links; any call that would go through a link is noted and
 * fails. As with inotify, removing a watched directory reports the removal, then ends the watch.
 */
export class LinkingFs extends MemoryFs {
  links = new Map();
  followed = [];
  #watched = new Map();

  /** Puts a link at `path` pointing to a directory (or a file when `toDirectory` is false). */
  link(path, { toDirectory = true } = {}) {
    this.links.set(path, { toDirectory });
  }

  #guard(path) {
    for (const link of this.links.keys()) {
      if (isAtOrBelow(path, link)) {
        this.followed.push(path);
        throw new Error(LINK_FOLLOWED);
      }
    }
  }

  readDir(path) {
    this.#guard(path);
    const own = [...this.links]
      .filter(([link]) => parentOf(link) === path)
      .map(([link, { toDirectory }]) => ({ name: nameOf(link), isDirectory: toDirectory, isFile: !toDirectory, isSymlink: true }));
    return [...super.readDir(path), ...own];
  }

  stat(path) {
    this.#guard(path);
    return super.stat(path);
  }

  exists(path) {
    if (this.links.has(path)) return false; // a dangling link: nothing behind it
    this.#guard(path);
    return super.exists(path);
  }

  readTextFile(path) {
    this.#guard(path);
    return super.readTextFile(path);
  }

  writeFile(path, bytes) {
    this.#guard(path);
    return super.writeFile(path, bytes);
  }

  mkdir(path, options) {
    this.#guard(path);
    return super.mkdir(path, options);
  }

  remove(path, options) {
    this.#guard(path);
    super.remove(path, options);
    for (const [id, dir] of this.#watched) {
      if (isAtOrBelow(dir, path)) {
        this.#watched.delete(id);
        this.unwatch(id);
      }
    }
  }

  watch(path, options, listener) {
    const id = super.watch(path, options, listener);
    this.#watched.set(id, path);
    return id;
  }
}

const NO_SPACE = 'No space left on device (os error 28)';

/**
 * The folder on a disk that can be made full: with `full` set to "in place", a write keeps the
 * first half of its bytes in the file, then fails (a program that truncates and writes in place);
 * with "atomic" it fails and leaves the old file whole (a temporary file renamed over it).
 */
export class FullDiskFs extends LinkingFs {
  full = null;

  writeFile(path, bytes) {
    if (this.full === 'in place') {
      super.writeFile(path, Buffer.from(bytes).subarray(0, Math.floor(bytes.length / 2)));
      throw new Error(NO_SPACE);
    }
    if (this.full === 'atomic') throw new Error(NO_SPACE);
    return super.writeFile(path, bytes);
  }
}

// A listing entry with the size and time that the program adds when asked, links left as they are.
// As the program sends a long answer in parts: a string over this many code units comes in pieces
// of this length, when asked for so, cut wherever they fall (inside a "\r\n" or a pair too).
const PIECE_UNITS = 100;
const inPieces = (answer) =>
  typeof answer === 'string' && answer.length > PIECE_UNITS
    ? Array.from({ length: Math.ceil(answer.length / PIECE_UNITS) }, (_, i) => answer.slice(i * PIECE_UNITS, (i + 1) * PIECE_UNITS))
    : answer;

const withMetadata = (fs, dir) => (entry) => {
  if (entry.isSymlink) return entry;
  const { size, mtime } = fs.stat(`${dir}/${entry.name}`);
  return { ...entry, size, mtime };
};

/**
 * Installs `window.__ORVANNE_BRIDGE__`. Returns { fs, calls, commands, failWhen, holdWhen }:
 * `commands[name] = fn(args)` answers a program command; `failWhen(cmd, path)` may return an error
 * text that the call rejects with; `holdWhen(cmd, path)` may return a promise the call waits for.
 * With `listingMetadata` false it plays an older program, whose listing ignores the metadata option.
 */
export function installDesktopBridge({ fs = new LinkingFs(), listingMetadata = true } = {}) {
  const callbacks = new Map();
  let nextCallback = 1;
  const watchIndex = new Map();
  const state = {
    fs,
    calls: [],
    commands: {},
    failWhen: () => null,
    holdWhen: () => null,
  };

  const deliver = (channelId, message) => {
    const index = watchIndex.get(channelId) ?? 0;
    watchIndex.set(channelId, index + 1);
    Promise.resolve().then(() => callbacks.get(channelId)?.({ index, message }));
  };

  const framework = {
    'plugin:fs|mkdir': (path, a) => fs.mkdir(path, { recursive: Boolean(a.options?.recursive) }),
    'plugin:fs|read_dir': (path, a) =>
      listingMetadata && a.options?.metadata === true ? fs.readDir(path).map(withMetadata(fs, path)) : fs.readDir(path),
    'plugin:fs|stat': (path) => fs.stat(path),
    'plugin:fs|exists': (path) => fs.exists(path),
    'plugin:fs|read_text_file': (path) => fs.readTextFile(path),
    'plugin:fs|write_text_file': (path, a) => fs.writeTextFile(path, String(a.data ?? '')),
    'plugin:fs|write_file': (path, a) => fs.writeFile(path, Buffer.from(String(a.data ?? ''), 'base64')),
    'plugin:fs|remove': (path, a) => fs.remove(path, { recursive: Boolean(a.options?.recursive) }),
    'plugin:fs|watch': (path, a) => fs.watch(path, { recursive: a.options?.recursive !== false }, (event) => deliver(a.onEvent.__channel__, event)),
  };

  async function dispatch(cmd, args) {
    const rawPath = args.paths?.[0] ?? args.path;
    await state.holdWhen(cmd, rawPath);
    const failure = state.failWhen(cmd, rawPath);
    if (failure) throw failure;
    if (cmd.startsWith('plugin:fs|')) {
      if (args.options?.baseDir !== 'Document') throw `forbidden path: ${rawPath}`;
      const play = framework[cmd];
      if (!play) throw `Command ${cmd} not allowed by ACL`;
      return play(scopedPath(rawPath), args) ?? null;
    }
    if (cmd === 'plugin:resources|close') {
      if (!fs.unwatch(args.rid)) throw 'resource id is invalid';
      return null;
    }
    const handler = state.commands[cmd];
    if (!handler) throw `Command ${cmd} not found`;
    return (await handler(args)) ?? null;
  }

  window[BRIDGE_GLOBAL] = {
    invoke(cmd, args = {}, options = {}) {
      const json = JSON.parse(JSON.stringify(args));
      state.calls.push({ cmd, args: json });
      return dispatch(cmd, json).then(
        (answer) => (options?.pieces ? inPieces(answer) : answer),
        (err) => Promise.reject(typeof err === 'string' ? err : String(err?.message ?? err)),
      );
    },
    callback(fn) {
      const id = nextCallback++;
      callbacks.set(id, fn);
      return id;
    },
    forget(id) {
      callbacks.delete(id);
    },
  };
  return state;
}

/** Removes the bridge: the next fresh import sees a plain web page. */
export function removeDesktopBridge() {
  delete window[BRIDGE_GLOBAL];
}

/** Every directory below `root`, depth first. */
export function listDirs(fs, root = 'OrvanneNotes') {
  const out = [];
  const visit = (dir) => {
    for (const entry of fs.readDir(dir)) {
      if (!entry.isDirectory || entry.isSymlink) continue;
      out.push(`${dir}/${entry.name}`);
      visit(`${dir}/${entry.name}`);
    }
  };
  if (fs.exists(root)) visit(root);
  return out;
}

/** Puts text files (path -> text) into the folder, making their directories. */
export function putFiles(fs, files) {
  for (const [path, text] of Object.entries(files)) {
    fs.mkdir(parentOf(path), { recursive: true });
    fs.writeTextFile(path, text);
  }
}

/**
 * Fresh copies of the workspace and mirror modules, inside the desktop program (with `files` in its
 * folder, on `fs` when given; `listingMetadata` as for `installDesktopBridge`) or, with
 * `desktop: false`, in a plain web page. The test file mocks the persistence.
 */
export async function loadMirrorApp({ files = {}, desktop = true, fs, listingMetadata } = {}) {
  vi.resetModules();
  let bridge = null;
  if (desktop) {
    bridge = installDesktopBridge({ fs, listingMetadata });
    putFiles(bridge.fs, files);
  } else {
    removeDesktopBridge();
  }
  const store = await import('../notes/store.js');
  const attachments = await import('../notes/attachments.js');
  const mirror = await import('./mirror.js');
  const records = await import('./file-records.js');
  return { bridge, fs: bridge?.fs, store, attachments, mirror, records };
}

/** The notes as "folder/…/title" (" [archivée]" when archived) -> text. */
export function notesState(store) {
  const out = {};
  for (const note of store.listNotes()) {
    const key = [...store.folderPath(note.folderId), note.title].join('/') + (note.archived ? ' [archivée]' : '');
    out[key] = store.getNoteContent(note.id);
  }
  return out;
}

/** The folders as sorted "outer/…/inner" paths. */
export function foldersState(store) {
  return store.listFolders().map((f) => store.folderPath(f.id).join('/')).sort();
}

let clockNow = 0;

/** Registers the hooks of a pass test file: empty local storage and a fake clock (Date only) from 1,000,000 ms. */
export function usePassTestHooks() {
  beforeEach(() => {
    localStorage.clear();
    clockNow = 1_000_000;
    vi.useFakeTimers({ now: clockNow, toFake: ['Date'] });
  });
  afterEach(() => vi.useRealTimers());
}

/** Moves the clock on by a second, so that what is written next gets a new modification time. */
export function later() {
  clockNow += 1_000;
  vi.setSystemTime(clockNow);
}

/** Runs one pass to its end, then moves the clock on. */
export async function passOf(app) {
  await app.mirror.syncMirror();
  later();
}

/** The file-system calls of one command ("write_text_file", ...) made so far. */
export function fileCalls(app, cmd) {
  return app.bridge.calls.filter((c) => c.cmd === `plugin:fs|${cmd}`);
}
