/** The desktop program's file-system calls, each confined by the program to the granted folder. Load on first use. */
import { invoke, Channel } from './core.js';

export const BaseDirectory = Object.freeze({ Document: 'Document' });

const opts = (extra) => ({ baseDir: BaseDirectory.Document, ...extra });

/** Makes a directory; `recursive` also makes its parents. */
export function mkdir(path, { recursive = false } = {}) {
  return invoke('plugin:fs|mkdir', { path, options: opts({ recursive }) });
}

/**
 * Lists a directory: [{ name, isDirectory, isFile, isSymlink }]. With `metadata`, a program that
 * offers it also gives `size` and `mtime` (ms or null) of each entry that is no link.
 */
export function readDir(path, { metadata = false } = {}) {
  return invoke('plugin:fs|read_dir', { path, options: opts(metadata ? { metadata: true } : {}) });
}

/** File metadata: { isFile, isDirectory, isSymlink, size, mtime } with mtime in ms or null. */
export function stat(path) {
  return invoke('plugin:fs|stat', { path, options: opts() });
}

/**
 * The file's text. With `pieces`, a long text may come as the array of its pieces in order (not
 * joined in one long copy).
 */
export function readTextFile(path, { pieces = false } = {}) {
  return invoke('plugin:fs|read_text_file', { path, options: opts() }, { pieces });
}

/** Creates or replaces a file with the text encoded as UTF-8. */
export function writeTextFile(path, data) {
  return invoke('plugin:fs|write_text_file', { path, data, options: opts() });
}

/** Creates or replaces a file with the bytes. */
export function writeFile(path, bytes) {
  return invoke('plugin:fs|write_file', { path, data: toBase64(bytes), options: opts() });
}

export function exists(path) {
  return invoke('plugin:fs|exists', { path, options: opts() });
}

/** Removes a file, or a directory (with its content when `recursive`); never follows a link. */
export function remove(path, { recursive = false } = {}) {
  return invoke('plugin:fs|remove', { path, options: opts({ recursive }) });
}

/**
 * Watches a path; `onEvent` receives { type, paths } for each change, at once.
 * Resolves with a function that ends the watch.
 */
export async function watch(path, onEvent, { recursive = true } = {}) {
  const channel = new Channel(onEvent);
  let rid;
  try {
    rid = await invoke('plugin:fs|watch', { paths: [path], options: opts({ recursive, delayMs: 0 }), onEvent: channel });
  } catch (err) {
    channel.close();
    throw err;
  }
  return async () => {
    channel.close();
    await invoke('plugin:resources|close', { rid });
  };
}

function toBase64(bytes) {
  let bin = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) {
    bin += String.fromCharCode.apply(null, bytes.subarray(i, i + CHUNK));
  }
  return btoa(bin);
}
