// An in-memory Documents folder for the test bridge's file-system commands (and for unit tests):
// files, directories, modification times, watches, and the scope rule of the desktop program.

export const SCOPE_ROOT = 'OrvanneNotes';

const OS_ERRORS = {
  ENOENT: 'No such file or directory (os error 2)',
  EEXIST: 'File exists (os error 17)',
  ENOTDIR: 'Not a directory (os error 20)',
  EISDIR: 'Is a directory (os error 21)',
  ENOTEMPTY: 'Directory not empty (os error 39)',
};
const INVALID_UTF8 = 'stream did not contain valid UTF-8';

/** A failure whose message is the text the page receives. */
export class FsError extends Error {}

const osError = (code) => new FsError(OS_ERRORS[code]);

/**
 * Normalises a path relative to the Documents folder and checks that it lies in the granted folder,
 * component by component; throws "forbidden path: <path>" otherwise. ".." and absolute paths are refused.
 */
export function scopedPath(path, root = SCOPE_ROOT) {
  const text = String(path ?? '');
  const parts = text.split('/').filter((part) => part !== '' && part !== '.');
  const absolute = text.startsWith('/') || /^[A-Za-z]:[\\/]/.test(text) || text.startsWith('\\');
  if (absolute || text.includes('\0') || parts.includes('..') || parts[0] !== root) {
    throw new FsError(`forbidden path: ${text}`);
  }
  return parts.join('/');
}

const parentOf = (path) => (path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : '');
const nameOf = (path) => path.slice(path.lastIndexOf('/') + 1);
const isBelow = (path, dir) => dir === '' || path.startsWith(`${dir}/`);

/** The Documents folder in memory. Paths are relative to it, with "/" separators, already normalised. */
export class MemoryFs {
  #entries = new Map([['', { type: 'dir', mtime: 0 }]]);
  #watchers = new Map();
  #nextWatch = 1;
  #now;

  constructor({ now = () => Date.now() } = {}) {
    this.#now = now;
    this.#entries.get('').mtime = now();
  }

  #get(path) {
    return this.#entries.get(path) ?? null;
  }

  #parentDir(path) {
    const parent = this.#get(parentOf(path));
    if (!parent) throw osError('ENOENT');
    if (parent.type !== 'dir') throw osError('ENOTDIR');
    return parent;
  }

  #changed(type, path) {
    for (const { dir, recursive, listener } of this.#watchers.values()) {
      const inside = recursive ? path === dir || isBelow(path, dir) : path === dir || parentOf(path) === dir;
      if (inside) listener({ type, paths: [path] });
    }
  }

  #put(path, entry) {
    const existed = this.#entries.has(path);
    this.#entries.set(path, entry);
    const parent = this.#get(parentOf(path));
    if (parent && !existed) parent.mtime = entry.mtime;
    this.#changed(existed ? 'modify' : 'create', path);
  }

  /** Makes a directory; `recursive` also makes missing parents and accepts an existing directory. */
  mkdir(path, { recursive = false } = {}) {
    const entry = this.#get(path);
    if (entry) {
      if (entry.type === 'dir' && recursive) return;
      throw osError('EEXIST');
    }
    if (recursive && path !== '' && !this.#get(parentOf(path))) this.mkdir(parentOf(path), { recursive: true });
    this.#parentDir(path);
    this.#put(path, { type: 'dir', mtime: this.#now() });
  }

  /** The directory's entries, sorted by name: [{ name, isDirectory, isFile, isSymlink }]. */
  readDir(path) {
    const entry = this.#get(path);
    if (!entry) throw osError('ENOENT');
    if (entry.type !== 'dir') throw osError('ENOTDIR');
    return [...this.#entries]
      .filter(([p]) => p !== '' && p !== path && parentOf(p) === path)
      .map(([p, e]) => ({ name: nameOf(p), isDirectory: e.type === 'dir', isFile: e.type === 'file', isSymlink: false }))
      .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  /** { isFile, isDirectory, isSymlink, size, mtime } with mtime in ms. */
  stat(path) {
    const entry = this.#get(path);
    if (!entry) throw osError('ENOENT');
    const size = entry.type === 'file' ? entry.data.length : 0;
    return { isFile: entry.type === 'file', isDirectory: entry.type === 'dir', isSymlink: false, size, mtime: entry.mtime };
  }

  exists(path) {
    return this.#entries.has(path);
  }

  /** The file's bytes. */
  readFile(path) {
    const entry = this.#get(path);
    if (!entry) throw osError('ENOENT');
    if (entry.type !== 'file') throw osError('EISDIR');
    return Buffer.from(entry.data);
  }

  /** The file's bytes decoded as UTF-8; invalid UTF-8 fails. */
  readTextFile(path) {
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(this.readFile(path));
    } catch (err) {
      if (err instanceof FsError) throw err;
      throw new FsError(INVALID_UTF8);
    }
  }

  /** Creates or replaces a file with the bytes; the parent directory must exist. */
  writeFile(path, bytes) {
    this.#parentDir(path);
    if (this.#get(path)?.type === 'dir') throw osError('EISDIR');
    this.#put(path, { type: 'file', data: Buffer.from(bytes), mtime: this.#now() });
  }

  /** Creates or replaces a file with the text encoded as UTF-8. */
  writeTextFile(path, text) {
    this.writeFile(path, Buffer.from(String(text), 'utf8'));
  }

  /** Removes a file, or a directory (with its content only when `recursive`). */
  remove(path, { recursive = false } = {}) {
    const entry = this.#get(path);
    if (!entry || path === '') throw osError('ENOENT');
    const below = [...this.#entries.keys()].filter((p) => p !== path && isBelow(p, path));
    if (entry.type === 'dir' && below.length > 0 && !recursive) throw osError('ENOTEMPTY');
    for (const p of [...below, path]) this.#entries.delete(p);
    const parent = this.#get(parentOf(path));
    if (parent) parent.mtime = this.#now();
    this.#changed('remove', path);
  }

  /** Sets a modification time, as another program touching a file would. */
  setMtime(path, mtime) {
    const entry = this.#get(path);
    if (!entry) throw osError('ENOENT');
    entry.mtime = mtime;
    this.#changed('modify', path);
  }

  /** Calls `listener({ type, paths })` for each change at or below the path; returns the watch id. */
  watch(path, { recursive = true } = {}, listener) {
    if (!this.#entries.has(path)) throw osError('ENOENT');
    const id = this.#nextWatch++;
    this.#watchers.set(id, { dir: path, recursive, listener });
    return id;
  }

  /** Ends a watch; false when there was none of that id. */
  unwatch(id) {
    return this.#watchers.delete(id);
  }

  /** The number of active watches. */
  get watchCount() {
    return this.#watchers.size;
  }

  /** Every file below a directory as { path: text }, for assertions. */
  textFiles(dir = '') {
    const files = {};
    for (const [p, e] of this.#entries) {
      if (e.type === 'file' && isBelow(p, dir)) files[p] = e.data.toString('utf8');
    }
    return files;
  }
}
