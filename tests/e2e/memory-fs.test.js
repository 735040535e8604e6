import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { MemoryFs, scopedPath } from './support/memory-fs.js';

describe('in-memory Documents folder of the test bridge', () => {
  it('admits OrvanneNotes and everything below it, and nothing else', () => {
    for (const [path, normalised] of [
      ['OrvanneNotes', 'OrvanneNotes'],
      ['OrvanneNotes/', 'OrvanneNotes'],
      ['./OrvanneNotes//a/./b.md', 'OrvanneNotes/a/b.md'],
    ]) {
      assert.equal(scopedPath(path), normalised);
    }
    for (const path of ['', '.', 'Secret.md', 'orvannenotes/a.md', 'OrvanneNotes2', 'OrvanneNotes/../x', 'OrvanneNotes/a/../../x', '/OrvanneNotes/a', 'C:\\OrvanneNotes', 'Autre/OrvanneNotes']) {
      assert.throws(() => scopedPath(path), { message: `forbidden path: ${path}` }, path);
    }
  });

  it('makes directories like the platform: parents only when recursive, an existing one only when recursive', () => {
    const fs = new MemoryFs();
    assert.throws(() => fs.mkdir('OrvanneNotes/a'), { message: 'No such file or directory (os error 2)' });
    fs.mkdir('OrvanneNotes/a/b', { recursive: true });
    fs.mkdir('OrvanneNotes/a/b', { recursive: true });
    assert.throws(() => fs.mkdir('OrvanneNotes/a'), { message: 'File exists (os error 17)' });
    fs.writeTextFile('OrvanneNotes/a/f.md', 'x');
    assert.throws(() => fs.mkdir('OrvanneNotes/a/f.md', { recursive: true }), { message: 'File exists (os error 17)' });
    assert.throws(() => fs.writeTextFile('OrvanneNotes/a/f.md/g', 'x'), { message: 'Not a directory (os error 20)' });
    assert.throws(() => fs.writeTextFile('OrvanneNotes/a/b', 'x'), { message: 'Is a directory (os error 21)' });
    assert.deepEqual(fs.readDir('OrvanneNotes/a').map((e) => [e.name, e.isDirectory]), [['b', true], ['f.md', false]]);
  });

  it('keeps bytes, sizes and times, and refuses text that is not UTF-8', () => {
    let clock = 1000;
    const fs = new MemoryFs({ now: () => clock });
    fs.mkdir('OrvanneNotes');
    fs.writeTextFile('OrvanneNotes/é.md', 'é');
    clock = 2000;
    fs.writeFile('OrvanneNotes/bad.md', Buffer.from([0xff, 0xfe]));
    assert.deepEqual(fs.stat('OrvanneNotes/é.md'), { isFile: true, isDirectory: false, isSymlink: false, size: 2, mtime: 1000 });
    assert.equal(fs.stat('OrvanneNotes/bad.md').mtime, 2000);
    assert.throws(() => fs.readTextFile('OrvanneNotes/bad.md'), { message: 'stream did not contain valid UTF-8' });
  });

  it('removes files and directories, a full directory only when recursive', () => {
    const fs = new MemoryFs();
    fs.mkdir('OrvanneNotes/a', { recursive: true });
    fs.writeTextFile('OrvanneNotes/a/f.md', 'x');
    assert.throws(() => fs.remove('OrvanneNotes/a'), { message: 'Directory not empty (os error 39)' });
    fs.remove('OrvanneNotes/a', { recursive: true });
    assert.equal(fs.exists('OrvanneNotes/a/f.md'), false);
    assert.equal(fs.exists('OrvanneNotes'), true);
    assert.throws(() => fs.remove('OrvanneNotes/a'), { message: 'No such file or directory (os error 2)' });
  });

  it('tells watchers of changes below their path, only direct ones when not recursive', () => {
    const fs = new MemoryFs();
    fs.mkdir('OrvanneNotes/a', { recursive: true });
    const deep = [];
    const shallow = [];
    fs.watch('OrvanneNotes', { recursive: true }, (e) => deep.push(e));
    const id = fs.watch('OrvanneNotes', { recursive: false }, (e) => shallow.push(e));
    fs.writeTextFile('OrvanneNotes/a/f.md', '1');
    fs.writeTextFile('OrvanneNotes/a/f.md', '2');
    fs.writeTextFile('OrvanneNotes/top.md', '1');
    fs.writeTextFile('Ailleurs.md', '1');
    assert.deepEqual(deep.map((e) => [e.type, e.paths[0]]), [
      ['create', 'OrvanneNotes/a/f.md'],
      ['modify', 'OrvanneNotes/a/f.md'],
      ['create', 'OrvanneNotes/top.md'],
    ]);
    assert.deepEqual(shallow.map((e) => e.paths[0]), ['OrvanneNotes/top.md']);
    assert.equal(fs.unwatch(id), true);
    assert.equal(fs.watchCount, 1);
  });
});
