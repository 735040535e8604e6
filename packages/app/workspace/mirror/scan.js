/**
 * The scan: every directory below the root and, when asked, every Markdown file with its metadata,
 * taken from the listing where the program gives it there, else asked for file by file.
 */
import { MARKDOWN_EXTENSION, MIRROR_ROOT, findHeadUp, mirrorPathKey } from './paths.js';

// Metadata calls in flight at once: enough to hide the bridge's latency, few enough not to flood it.
const STAT_CONCURRENCY = 64;
// Listings in flight at once: the program lists one while the page reads the one before.
const LIST_CONCURRENCY = 8;

function limited(limit) {
  const queue = [];
  let head = 0;
  let active = 0;
  const next = () => {
    while (active < limit && head < queue.length) {
      const { task, resolve, reject } = queue[head];
      queue[head++] = null;
      active += 1;
      task()
        .then(resolve, reject)
        .finally(() => {
          active -= 1;
          next();
        });
    }
  };
  return (task) =>
    new Promise((resolve, reject) => {
      queue.push({ task, resolve, reject });
      next();
    });
}

// Stands for the listing of a directory deeper than the scan goes.
const DEFERRED = Symbol('deferred');

const isMarkdownName = (name) => name.toLowerCase().endsWith(MARKDOWN_EXTENSION);

/**
 * Lists the root and every directory below it down to `levels` levels, depth first in listing
 * order, never entering links. Returns { files: key -> [{ path, m, s }] (several when names differ
 * only in case or Unicode form), dirs: key -> path (first seen), others: keys of links and special
 * files, unlisted: keys of directories that could not be listed or lie deeper than `levels`, cut:
 * whether some lie deeper }. Only a failure to list the root rejects.
 */
export async function scanMirror(disk, { withFiles, levels = Infinity }) {
  const dirs = new Map();
  const others = new Set();
  const unlisted = new Set();
  let cut = false;
  const found = [];
  const stat = limited(STAT_CONCURRENCY);
  const list = limited(LIST_CONCURRENCY);

  // The directory's entries that the scan keeps, in listing order; each subdirectory's own listing
  // starts at once and comes as a promise (null when it could not be listed), or as DEFERRED when
  // it lies deeper than `levels`. `level`: how deep the directories listed in `dirPath` lie.
  const listTree = (dirPath, level) =>
    list(() => disk.readDir(dirPath, { metadata: withFiles })).then((entries) => {
      const items = [];
      for (const entry of entries ?? []) {
        const name = entry?.name;
        if (typeof name !== 'string' || name === '' || name === '.' || name === '..' || name.includes('/')) continue;
        const path = `${dirPath}/${name}`;
        if (entry.isSymlink || (!entry.isDirectory && entry.isFile === false)) {
          items.push({ key: mirrorPathKey(path) });
        } else if (entry.isDirectory) {
          const below = level <= levels ? listTree(path, level + 1).catch(() => null) : DEFERRED;
          items.push({ key: mirrorPathKey(path), path, below });
        } else if (withFiles && isMarkdownName(name)) {
          items.push({ key: mirrorPathKey(path), path, meta: entry.meta ?? stat(() => disk.stat(path)) });
        }
      }
      return items;
    });

  // Depth first in listing order, whatever order the listings came back in.
  async function take(items) {
    for (const item of items) {
      if (item.below) {
        if (!dirs.has(item.key)) dirs.set(item.key, item.path);
        const below = await item.below;
        if (below === null || below === DEFERRED) unlisted.add(item.key);
        else await take(below);
        if (below === DEFERRED) cut = true;
      } else if (item.path) {
        found.push(item);
      } else {
        others.add(item.key);
      }
    }
  }

  await take(await listTree(MIRROR_ROOT, 1));
  const files = new Map();
  for (const { key, path, meta } of found) {
    const { m, s } = typeof meta.then === 'function' ? await meta : meta;
    const entries = files.get(key);
    if (entries) entries.push({ path, m, s });
    else files.set(key, [{ path, m, s }]);
  }
  return { files, dirs, others, unlisted, cut };
}

// Whether one of the keys of the set is a directory above the key: by each directory of the key
// when the set is large, else by each key of the set, so that a deep key is not cut at every level.
function hasDirAbove(set, key) {
  if (set.size === 0) return false;
  if (set.size <= DIRECT_CHECKS) {
    for (const dir of set) if (key.length > dir.length && key[dir.length] === '/' && key.startsWith(dir)) return true;
    return false;
  }
  for (let i = key.indexOf('/'); i !== -1; i = key.indexOf('/', i + 1)) {
    if (set.has(key.slice(0, i))) return true;
  }
  return false;
}
const DIRECT_CHECKS = 16;

/** Whether the key lies below a directory that could not be listed. */
export function isBelowUnlisted(scan, key) {
  return hasDirAbove(scan.unlisted, key);
}

/** Whether a link or special file stands at the key or at one of its directories. */
export function isThroughOther(scan, key) {
  return scan.others.has(key) || hasDirAbove(scan.others, key);
}

/**
 * The path to use on disk for a path computed from the workspace: each directory on it that the
 * scan found under another case or Unicode form keeps its name on disk.
 */
export function onDiskPath(scan, path) {
  let onDisk = path;
  findHeadUp(path, (head, key) => {
    const existing = scan.dirs.get(key);
    if (existing === undefined) return false;
    if (existing !== head) onDisk = existing + path.slice(head.length);
    return true;
  });
  return onDisk;
}
