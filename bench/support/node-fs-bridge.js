// For the mirror's benchmarks in Node: the desktop program's file-system commands played against a
// real directory (arguments and answers go through JSON as over the bridge), installed as the
// page's bridge, with a local storage in memory.
import { access, lstat, mkdir, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { join, resolve, sep } from 'node:path';
import { StringDecoder } from 'node:string_decoder';
import { setImmediate as nextTurn } from 'node:timers/promises';

const SCOPE = 'OrvanneNotes';
// As the program sends an answer over 1 MiB: in parts of 1 MiB, each decoded in a task of its own.
const PART_BYTES = 1 << 20;

async function textInPieces(bytes) {
  const decoder = new StringDecoder('utf8');
  const pieces = [];
  for (let at = 0; at < bytes.length; at += PART_BYTES) {
    if (at > 0) await nextTurn();
    pieces.push(decoder.write(bytes.subarray(at, at + PART_BYTES)));
  }
  pieces.push(decoder.end());
  return pieces;
}

/**
 * Installs the bridge over `documents`. Returns { counts: command -> calls, setListingMetadata }:
 * without listing metadata it plays a program whose listing ignores the "metadata" option.
 */
export function installNodeFsBridge(documents) {
  const scopeDir = join(documents, SCOPE);
  const counts = new Map();
  let listingMetadata = true;

  function inScope(path) {
    const full = resolve(documents, path);
    if (full !== scopeDir && !full.startsWith(scopeDir + sep)) throw `forbidden path: ${path}`;
    return full;
  }

  const commands = {
    'plugin:fs|mkdir': ({ path, options }) => mkdir(inScope(path), { recursive: Boolean(options?.recursive) }).then(() => null),
    // As the program: with the "metadata" option, each entry that is no link with its own size and time.
    'plugin:fs|read_dir': async ({ path, options }) => {
      const dir = inScope(path);
      const entries = (await readdir(dir, { withFileTypes: true })).map((d) => ({
        name: d.name,
        isDirectory: d.isDirectory(),
        isFile: d.isFile(),
        isSymlink: d.isSymbolicLink(),
      }));
      if (!listingMetadata || options?.metadata !== true) return entries;
      return Promise.all(
        entries.map(async (entry) => {
          if (entry.isSymlink) return entry;
          const s = await lstat(join(dir, entry.name));
          return { ...entry, size: s.size, mtime: Math.floor(s.mtimeMs) };
        }),
      );
    },
    'plugin:fs|stat': async ({ path }) => {
      const s = await stat(inScope(path));
      return { isFile: s.isFile(), isDirectory: s.isDirectory(), isSymlink: false, size: s.size, mtime: Math.floor(s.mtimeMs) };
    },
    'plugin:fs|read_text_file': async ({ path }, { pieces }) => {
      const bytes = await readFile(inScope(path));
      return pieces && bytes.length > PART_BYTES ? textInPieces(bytes) : bytes.toString('utf8');
    },
    'plugin:fs|write_text_file': ({ path, data }) => writeFile(inScope(path), data).then(() => null),
    'plugin:fs|write_file': ({ path, data }) => writeFile(inScope(path), Buffer.from(data, 'base64')).then(() => null),
    'plugin:fs|exists': ({ path }) => access(inScope(path)).then(() => true, () => false),
    'plugin:fs|remove': ({ path, options }) => rm(inScope(path), { recursive: Boolean(options?.recursive) }).then(() => null),
  };

  globalThis.window = globalThis;
  globalThis.__ORVANNE_BRIDGE__ = {
    async invoke(cmd, args, options) {
      counts.set(cmd, (counts.get(cmd) ?? 0) + 1);
      const play = commands[cmd];
      if (!play) throw `Command ${cmd} not found`;
      try {
        const answer = (await play(JSON.parse(JSON.stringify(args)), { pieces: Boolean(options?.pieces) })) ?? null;
        // A string goes as it is, or its pieces: the program's bridge hands a long one over in
        // parts, not whole.
        return typeof answer === 'string' || Array.isArray(answer) ? answer : JSON.parse(JSON.stringify(answer));
      } catch (err) {
        throw typeof err === 'string' ? err : String(err?.message ?? err);
      }
    },
    callback: () => 0,
    forget: () => {},
  };
  const storage = new Map();
  globalThis.localStorage = {
    getItem: (k) => (storage.has(k) ? storage.get(k) : null),
    setItem: (k, v) => storage.set(k, String(v)),
    removeItem: (k) => storage.delete(k),
  };
  return {
    counts,
    setListingMetadata: (value) => {
      listingMetadata = value;
    },
  };
}
