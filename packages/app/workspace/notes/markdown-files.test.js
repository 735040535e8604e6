import { beforeEach, describe, expect, it } from 'vitest';
import { importMarkdownFiles } from './markdown-files.js';
import { getNoteContent, listNotes } from './notes.js';
import { clearWorkspace } from './test-fixture.js';

beforeEach(clearWorkspace);

describe('import of Markdown files', () => {
  it.each([
    ['Windows line ends', '# Titre\r\nligne1\r\nligne2\r\n', '# Titre\nligne1\nligne2\n'],
    ['lone carriage returns', 'a\rb\r', 'a\nb\n'],
    ['mixed line ends', 'a\r\nb\rc\nd\r\n\r\ne', 'a\nb\nc\nd\n\ne'],
    ['Unix line ends', 'a\nb\n', 'a\nb\n'],
  ])('stores a file with %s with "\\n" line ends', (_, content, stored) => {
    expect(importMarkdownFiles([{ name: 'Fichier.md', content }])).toBe(1);
    const [note] = listNotes();
    expect(getNoteContent(note.id)).toBe(stored);
  });
});
