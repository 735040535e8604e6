/**
 * The mirror's file-system calls: the desktop program's file-system facility, loaded on first use,
 * refusing any path that is not inside the Markdown folder.
 */
import { isMirrorPath } from './paths.js';

let fsModule = null;

function checked(path) {
  if (!isMirrorPath(path)) throw new Error(`Chemin hors du dossier Markdown : ${path}`);
  return path;
}

function toMs(mtime) {
  if (typeof mtime === 'number' && Number.isFinite(mtime)) return mtime;
  if (mtime instanceof Date) return mtime.getTime() || 0;
  if (typeof mtime === 'string') return Date.parse(mtime) || 0;
  return 0;
}

// The metadata a listing gave for an entry, as `stat` answers it; null when it gave none.
function listedMetadata(entry) {
  const size = entry?.size;
  if (typeof size !== 'number' || !Number.isSafeInteger(size) || size < 0) return null;
  return { m: toMs(entry.mtime), s: size };
}

function makeDisk(fs) {
  return {
    mkdir: (path) => fs.mkdir(checked(path), { recursive: true }),
    /**
     * The directory's entries. With `metadata`, each carries `meta` { m, s } as `stat` would answer
     * it, or null where the program gave none (an older program, a link): then ask `stat`.
     */
    async readDir(path, { metadata = false } = {}) {
      const entries = await fs.readDir(checked(path), { metadata });
      if (!metadata || !Array.isArray(entries)) return entries;
      // The entries are this call's own, fresh from the bridge's answer.
      for (const entry of entries) if (entry !== null && typeof entry === 'object') entry.meta = listedMetadata(entry);
      return entries;
    },
    /** { m, s }: modification time in ms (0 unknown) and size (-1 unknown); never fails. */
    async stat(path) {
      try {
        const info = await fs.stat(checked(path));
        const size = typeof info?.size === 'number' && info.size >= 0 ? info.size : -1;
        return { m: toMs(info?.mtime), s: size };
      } catch {
        return { m: 0, s: -1 };
      }
    },
    /** The file's text, a long one maybe as the array of its pieces. */
    readText: (path) => fs.readTextFile(checked(path), { pieces: true }),
    writeText: (path, text) => fs.writeTextFile(checked(path), text),
    exists: (path) => fs.exists(checked(path)),
    writeBytes: (path, bytes) => fs.writeFile(checked(path), bytes),
    removeFile: (path) => fs.remove(checked(path)),
    /** Removes a directory only when it is empty. */
    removeEmptyDir: (path) => fs.remove(checked(path), { recursive: false }),
    watch: (path, onEvent) => fs.watch(checked(path), onEvent, { recursive: true }),
  };
}

/** The guarded file-system calls. */
export async function mirrorDisk() {
  fsModule ??= import('../../platform/bridge/fs.js').then(makeDisk, (err) => {
    fsModule = null;
    throw err;
  });
  return fsModule;
}
