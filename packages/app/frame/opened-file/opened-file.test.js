import { afterEach, describe, expect, it, vi } from 'vitest';
import { readOpenedFile, takeOpenedFile } from './opened-file.js';

afterEach(() => {
  delete globalThis.window;
});

describe('readOpenedFile', () => {
  it.each([
    [{ name: 'a.md', path: '/x/a.md', content: '# A' }, { name: 'a.md', path: '/x/a.md', content: '# A' }],
    [{ name: '', path: 'a.md', content: '' }, { name: 'document.md', path: 'a.md', content: '' }],
    [{ name: 3, content: 'x' }, { name: 'document.md', path: 'document.md', content: 'x' }],
    [{ name: 'a.md', path: 'a.md', content: { text: 'x' } }, null],
    [{ name: 'a.md', path: 'a.md' }, null],
    ['a.md', null],
    [null, null],
  ])('%j reads as %j', (value, file) => {
    expect(readOpenedFile(value)).toEqual(file);
  });
});

describe('takeOpenedFile', () => {
  it('asks the desktop program once per page, so a second mount gets the same file', async () => {
    const invoke = vi.fn(async () => ({ name: 'a.md', path: 'a.md', content: 'x' }));
    globalThis.window = { __ORVANNE_BRIDGE__: { invoke } };
    const first = await takeOpenedFile();
    const second = await takeOpenedFile();
    expect(first).toEqual({ name: 'a.md', path: 'a.md', content: 'x' });
    expect(second).toBe(first);
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith('take_opened_file', {});
  });
});
