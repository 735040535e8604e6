/**
 * The scan: every directory below the root and, when asked, every Markdown file with its metadata,
 * taken from the listing where the program gives it there, else asked for file by file.
 */
import { MARKDOWN_EXTENSION, MIRROR_ROOT, mirrorPathKey } from './paths.js';

// Metadata calls in flight at once: enough to hide the bridge's latency, few enough not to flood it.
const STAT_CONCURRENCY = 64;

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

const isMarkdownName = (name) => name.toLowerCase().endsWith(MARKDOWN_EXTENSION);

/**
 * Lists the root and every directory below it, depth first in listing order, never entering links.
 * Returns { files: key -> [{ path, m, s }] (several when names differ only in case or Unicode form),
 * dirs: key -> path (first seen), others: keys of links and special files, unlisted: keys of
 * directories that could not be listed }. Only a failure to list the root rejects.
 */
export async function scanMirror(disk, { withFiles }) {
  const dirs = new Map();
  const others = new Set();
  const unlisted = new Set();
  const found = [];
  const stat = limited(STAT_CONCURRENCY);

  async function visit(dirPath) {
    let entries;
    try {
      entries = await disk.readDir(dirPath, { metadata: withFiles });
    } catch (err) {
      if (dirPath === MIRROR_ROOT) throw err;
      unlisted.add(mirrorPathKey(dirPath));
      return;
    }
    for (const entry of entries ?? []) {
      const name = entry?.name;
      if (typeof name !== 'string' || name === '' || name === '.' || name === '..' || name.includes('/')) continue;
      const path = `${dirPath}/${name}`;
      const key = mirrorPathKey(path);
      if (entry.isSymlink || (!entry.isDirectory && entry.isFile === false)) {
        others.add(key);
      } else if (entry.isDirectory) {
        if (!dirs.has(key)) dirs.set(key, path);
        await visit(path);
      } else if (withFiles && isMarkdownName(name)) {
        found.push({ key, path, meta: entry.meta ?? stat(() => disk.stat(path)) });
      }
    }
  }

  await visit(MIRROR_ROOT);
  const files = new Map();
  for (const { key, path, meta } of found) {
    const { m, s } = await meta;
    const list = files.get(key);
    if (list) list.push({ path, m, s });
    else files.set(key, [{ path, m, s }]);
  }
  return { files, dirs, others, unlisted };
}

/** Whether the key lies below a directory that could not be listed. */
export function isBelowUnlisted(scan, key) {
  if (scan.unlisted.size === 0) return false;
  for (let i = key.indexOf('/'); i !== -1; i = key.indexOf('/', i + 1)) {
    if (scan.unlisted.has(key.slice(0, i))) return true;
  }
  return false;
}

/** Whether a link or special file stands at the key or at one of its directories. */
export function isThroughOther(scan, key) {
  if (scan.others.size === 0) return false;
  if (scan.others.has(key)) return true;
  for (let i = key.indexOf('/'); i !== -1; i = key.indexOf('/', i + 1)) {
    if (scan.others.has(key.slice(0, i))) return true;
  }
  return false;
}

/**
 * The path to use on disk for a path computed from the workspace: each directory on it that the
 * scan found under another case or Unicode form keeps its name on disk.
 */
export function onDiskPath(scan, path) {
  const segments = path.split('/');
  for (let n = segments.length; n > 1; n--) {
    const head = segments.slice(0, n).join('/');
    const existing = scan.dirs.get(mirrorPathKey(head));
    if (existing !== undefined) return existing === head ? path : [existing, ...segments.slice(n)].join('/');
  }
  return path;
}
