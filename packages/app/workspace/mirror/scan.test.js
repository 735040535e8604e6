// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { installDesktopBridge, LinkingFs, putFiles, removeDesktopBridge } from './desktop-bridge.fixture.js';
import { mirrorDisk } from './disk.js';
import { scanMirror } from './scan.js';

const R = 'OrvanneNotes';
const UNREADABLE = `${R}/Fermé`;

// Each write a millisecond later than the one before, so that every file has a time of its own.
function folder() {
  let clock = 1_700_000_000_000;
  const fs = new LinkingFs({ now: () => (clock += 1) });
  putFiles(fs, {
    [`${R}/a.md`]: 'a',
    [`${R}/Idées.MD`]: 'idées en capitales',
    [`${R}/image.png`]: 'pas une note',
    [`${R}/Projets/bilan.md`]: 'petit',
    [`${R}/Projets/BILAN.md`]: 'même clé, autre casse',
    [`${R}/Projets/Été/Compte rendu.md`]: 'été',
    [`${R}/Fermé/caché.md`]: 'illisible',
  });
  fs.mkdir(`${R}/Vide`);
  fs.link(`${R}/lien`);
  fs.link(`${R}/alias.md`, { toDirectory: false });
  return fs;
}

// What the scan should find for each Markdown file, from the folder itself.
function expectedFiles(fs, paths) {
  const files = new Map();
  for (const path of paths) {
    const { mtime, size } = fs.stat(path);
    const key = path.normalize('NFC').toLowerCase();
    files.set(key, [...(files.get(key) ?? []), { path, m: mtime, s: size }]);
  }
  return files;
}

async function scanWith(listingMetadata, fs = folder()) {
  const bridge = installDesktopBridge({ fs, listingMetadata });
  bridge.failWhen = (cmd, path) => (cmd === 'plugin:fs|read_dir' && path === UNREADABLE ? 'Permission denied (os error 13)' : null);
  const scan = await scanMirror(await mirrorDisk(), { withFiles: true });
  const count = (cmd) => bridge.calls.filter((c) => c.cmd === `plugin:fs|${cmd}`).length;
  return { scan, fs, listings: count('read_dir'), stats: count('stat') };
}

afterEach(() => removeDesktopBridge());

describe('the scan', () => {
  it('finds the same files, times, sizes, directories and links whether the listing carries metadata or not', async () => {
    const withMetadata = await scanWith(true);
    const namesOnly = await scanWith(false);
    const markdown = [`${R}/Idées.MD`, `${R}/Projets/BILAN.md`, `${R}/Projets/bilan.md`, `${R}/Projets/Été/Compte rendu.md`, `${R}/a.md`];
    for (const { scan, fs } of [withMetadata, namesOnly]) {
      expect(scan.files).toEqual(expectedFiles(fs, markdown));
      expect([...scan.dirs.values()].sort()).toEqual([`${R}/Fermé`, `${R}/Projets`, `${R}/Projets/Été`, `${R}/Vide`]);
      expect([...scan.others].sort()).toEqual([`${R}/alias.md`, `${R}/lien`].map((p) => p.toLowerCase()));
      expect([...scan.unlisted]).toEqual([UNREADABLE.toLowerCase()]);
      expect(fs.followed).toEqual([]);
    }
    expect(withMetadata.listings).toBe(namesOnly.listings);
    expect(withMetadata.stats).toBe(0);
    expect(namesOnly.stats).toBe(markdown.length);
  });

  it('keeps the order of a depth-first walk when a later directory is listed first', async () => {
    // Two directories whose names differ only in Unicode form share a key: the first in listing
    // order gives the key its path, and its file comes first under the shared file key.
    const decomposed = `${R}/E\u0301te\u0301`;
    const composed = `${R}/Été`;
    const fs = new LinkingFs();
    putFiles(fs, { [`${decomposed}/x.md`]: 'décomposé', [`${composed}/x.md`]: 'composé', [`${R}/z.md`]: 'z' });
    const bridge = installDesktopBridge({ fs });
    let answerFirst;
    const firstHeld = new Promise((resolve) => (answerFirst = resolve));
    bridge.holdWhen = (cmd, path) => (cmd === 'plugin:fs|read_dir' && path === decomposed ? firstHeld : null);
    const invoke = window.__ORVANNE_BRIDGE__.invoke;
    window.__ORVANNE_BRIDGE__.invoke = (cmd, args) => {
      const answer = invoke(cmd, args);
      if (cmd === 'plugin:fs|read_dir' && args.path === composed) answer.then(answerFirst);
      return answer;
    };
    const scan = await scanMirror(await mirrorDisk(), { withFiles: true });
    const key = composed.toLowerCase();
    expect([...scan.dirs]).toEqual([[key, decomposed]]);
    expect(scan.files.get(`${key}/x.md`).map((f) => f.path)).toEqual([`${decomposed}/x.md`, `${composed}/x.md`]);
    expect([...scan.files.keys()]).toEqual([`${key}/x.md`, `${R}/z.md`.toLowerCase()]);
  });

  it('asks for a file’s metadata when the listing gives none it can use', async () => {
    const fs = folder();
    const hostile = [{ size: -1, mtime: 5 }, { size: '3', mtime: 5 }, { size: 1.5, mtime: 5 }, { size: null, mtime: null }, {}];
    const names = hostile.map((_, i) => `n${i}.md`);
    putFiles(fs, Object.fromEntries(names.map((name) => [`${R}/Bizarre/${name}`, name])));
    const bridge = installDesktopBridge({ fs });
    const invoke = window.__ORVANNE_BRIDGE__.invoke;
    window.__ORVANNE_BRIDGE__.invoke = (cmd, args) =>
      cmd === 'plugin:fs|read_dir' && args.path === `${R}/Bizarre`
        ? invoke(cmd, args).then(() => names.map((name, i) => ({ name, isDirectory: false, isFile: true, isSymlink: false, ...hostile[i] })))
        : invoke(cmd, args);
    const scan = await scanMirror(await mirrorDisk(), { withFiles: true });
    for (const name of names) {
      const path = `${R}/Bizarre/${name}`;
      expect(scan.files.get(path.toLowerCase())).toEqual([{ path, m: fs.stat(path).mtime, s: fs.stat(path).size }]);
    }
    expect(bridge.calls.filter((c) => c.cmd === 'plugin:fs|stat').map((c) => c.args.path).sort()).toEqual(names.map((n) => `${R}/Bizarre/${n}`));
  });

  it('asks for no metadata when it wants directories only', async () => {
    const bridge = installDesktopBridge({ fs: folder() });
    await scanMirror(await mirrorDisk(), { withFiles: false });
    const listings = bridge.calls.filter((c) => c.cmd === 'plugin:fs|read_dir');
    expect(listings.length).toBeGreaterThan(0);
    expect(listings.filter((c) => c.args.options.metadata !== undefined)).toEqual([]);
    expect(bridge.calls.filter((c) => c.cmd === 'plugin:fs|stat')).toEqual([]);
  });
});
