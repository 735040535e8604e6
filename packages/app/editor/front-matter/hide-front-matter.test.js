import { EditorState, Text } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { frontMatterDecoration, hideFrontMatter } from './hide-front-matter.js';

function hiddenRanges(docText) {
  const out = [];
  frontMatterDecoration(Text.of(docText.split('\n'))).between(0, docText.length, (from, to) => {
    out.push([from, to]);
  });
  return out;
}

const lines = (n, fill = 'cle: valeur') => Array.from({ length: n }, () => fill).join('\n');

describe('frontMatterDecoration', () => {
  it('hides up to a closing "..." on line 5, so the note shows from line 6', () => {
    const text = `---\na: 1\nb: 2\nc: 3\n...\nCorps`;
    expect(hiddenRanges(text)).toEqual([[0, text.indexOf('\nCorps')]]);
  });

  it.each([
    ['a closing line on line 301', `---\n${lines(299)}\n---\nCorps`],
    ['no closing line', `---\na: 1\nCorps`],
    ['a first line that is not exactly "---"', `--- \na: 1\n---\nCorps`],
    ['a lone "---" line', '---'],
    ['text before the block', `\n---\na: 1\n---`],
  ])('hides nothing with %s', (_, text) => {
    expect(hiddenRanges(text)).toEqual([]);
  });

  it('accepts a closing line on line 300 and a closing line with spaces around it', () => {
    expect(hiddenRanges(`---\n${lines(298)}\n---\nx`)).toHaveLength(1);
    expect(hiddenRanges('---\na: 1\n  ---  \nx')).toEqual([[0, 16]]);
  });

  it('follows the document as it changes', () => {
    let state = EditorState.create({ doc: '---\na: 1\nCorps', extensions: hideFrontMatter });
    expect(state.field(hideFrontMatter).size).toBe(0);
    state = state.update({ changes: { from: 9, insert: '---\n' } }).state;
    const ranges = [];
    state.field(hideFrontMatter).between(0, state.doc.length, (from, to) => ranges.push([from, to]));
    expect(ranges).toEqual([[0, 12]]);
  });
});
