/** Where notes and folders lie in the Markdown folder, and the keys that match them on disk. */
import { foldersMap } from '../document/doc.js';
import { folderPath } from '../notes/folders.js';
import { readFolder } from '../document/records.js';

export const MIRROR_ROOT = 'OrvanneNotes';
export const MARKDOWN_EXTENSION = '.md';
// Longest file name, in UTF-8 bytes, that Linux file systems accept.
export const NAME_MAX_BYTES = 255;
const FALLBACK_NAME = 'note';

const FORBIDDEN_CHARS = /[\\/:*?"<>|]/g;
const WHITESPACE_RUN = /\s+/g;
const CONTROL_CHARS = /[\u0000-\u001f\u007f-\u009f]/g;
const ONLY_DOTS = /^\.+$/;

function utf8Length(codePoint) {
  if (codePoint < 0x80) return 1;
  if (codePoint < 0x800) return 2;
  if (codePoint < 0x10000) return 3;
  return 4;
}

/** The longest head of the text, whole characters only, that fits in `maxBytes` UTF-8 bytes. */
function fitBytes(text, maxBytes) {
  // No UTF-16 code unit takes more than 3 bytes in UTF-8 (a pair of them takes 4).
  if (text.length * 3 <= maxBytes) return text;
  let bytes = 0;
  let end = 0;
  for (const char of text) {
    bytes += utf8Length(char.codePointAt(0));
    if (bytes > maxBytes) return text.slice(0, end);
    end += char.length;
  }
  return text;
}

/**
 * A name made safe as one file or directory name: no separators or reserved characters, no control
 * characters, blanks collapsed, not "." or "..", at most `maxBytes` bytes; "note" when nothing is left.
 */
export function sanitizeFileName(name, maxBytes = NAME_MAX_BYTES) {
  let safe = String(name ?? '')
    .replace(FORBIDDEN_CHARS, '-')
    .replace(WHITESPACE_RUN, ' ')
    .replace(CONTROL_CHARS, '-')
    .trim();
  safe = fitBytes(safe, maxBytes).trim();
  if (ONLY_DOTS.test(safe)) safe = safe.replace(/\./g, '-');
  return safe || FALLBACK_NAME;
}

/** The file name of a note titled `title`; `suffix` tells apart notes that would share one file. */
export function noteFileName(title, suffix = '') {
  const room = NAME_MAX_BYTES - suffix.length - MARKDOWN_EXTENSION.length;
  return `${sanitizeFileName(title, room)}${suffix}${MARKDOWN_EXTENSION}`;
}

/** The key that files and directories are matched by: Unicode form NFC, lower case. */
export function mirrorPathKey(path) {
  return path.normalize('NFC').toLowerCase();
}

/** The directory of a folder (the root for null or a missing folder). */
export function folderDirPath(folderId) {
  return [MIRROR_ROOT, ...folderPath(folderId).map((name) => sanitizeFileName(name))].join('/');
}

/**
 * The path and each directory above it below the root, from the bottom up, with their keys, until
 * `visit` (path, key) returns true. A head's key is the same head of the path's key: the separator
 * keeps its place through composition and case folding, so the path is keyed once.
 */
export function findHeadUp(path, visit) {
  const key = mirrorPathKey(path);
  const rootEnd = path.indexOf('/');
  if (rootEnd === -1) return false;
  for (let end = path.length, keyEnd = key.length; end > rootEnd; ) {
    if (visit(path.slice(0, end), key.slice(0, keyEnd))) return true;
    end = path.lastIndexOf('/', end - 1);
    keyEnd = key.lastIndexOf('/', keyEnd - 1);
  }
  return false;
}

/**
 * `folderDirPath` for many folders at once: a folder's directory is its parent's and its own name,
 * each worked out once, so that a deep tree costs one step per folder. Good while the folders do
 * not change.
 */
export function folderDirPaths() {
  const known = new Map();
  return (folderId) => {
    const chain = [];
    const seen = new Set();
    let path = MIRROR_ROOT;
    for (let current = folderId ?? null; current !== null; ) {
      const hit = known.get(current);
      if (hit !== undefined) {
        path = hit;
        break;
      }
      // A loop of parents: worked out alone, as it stands.
      if (seen.has(current)) return folderDirPath(folderId);
      seen.add(current);
      const folder = readFolder(current, foldersMap.get(current));
      if (!folder) break;
      chain.push(folder);
      current = folder.parentId;
    }
    for (let i = chain.length - 1; i >= 0; i--) {
      path = `${path}/${sanitizeFileName(chain[i].name)}`;
      known.set(chain[i].id, path);
    }
    return path;
  };
}

/** Whether a path names the root or something below it, with no step that could lead elsewhere. */
export function isMirrorPath(path) {
  if (typeof path !== 'string') return false;
  const segments = path.split('/');
  return segments[0] === MIRROR_ROOT && segments.every((s) => s !== '' && s !== '.' && s !== '..' && !s.includes('\0'));
}

/** The path's directory names between the root and its last segment. */
export function dirSegments(path) {
  return path.split('/').slice(1, -1);
}

/** Whether `key` is `dirKey` or lies below it. */
export function isAtOrBelow(key, dirKey) {
  return key === dirKey || key.startsWith(`${dirKey}/`);
}
