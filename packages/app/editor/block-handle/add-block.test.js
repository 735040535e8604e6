import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { noteMarkdown } from '../markdown-language.js';
import { blockAddition } from './add-block.js';
import { renumberChanges } from './renumber-ordered-lists.js';
import { listBlocks } from './list-blocks.js';

// The text after "+" on the block starting with `at`, the caret shown as "‸", lists renumbered.
function added(doc, at) {
  let state = EditorState.create({ doc, extensions: noteMarkdown });
  const block = listBlocks(state).find((b) => b.from === doc.indexOf(at));
  const { insert, caret, list } = blockAddition(state, block);
  state = state.update({ changes: { from: block.to, insert } }).state;
  if (list) state = state.update({ changes: renumberChanges(state.doc, [caret]) }).state;
  const text = state.doc.toString();
  return text.slice(0, caret) + '‸' + text.slice(caret);
}

describe('"+" on a block', () => {
  it.each([
    ['an ordered item with ")": the next number, the items after renumbered', '1) a\n2) b\n3) c', '2) b', '1) a\n2) b\n3) ‸\n4) c'],
    ['a checked task item: an unchecked task below', '- [x] fait', '- [x]', '- [x] fait\n- [ ] ‸'],
    ['a bullet item keeps its bullet and indentation', '- a\n  * b', '  * b', '- a\n  * b\n  * ‸'],
    ['the last paragraph: a blank line and "/"', 'un\n\nfin', 'fin', 'un\n\nfin\n\n/‸'],
    ['a line of a paragraph: "/" on the next line', 'un\ndeux', 'un', 'un\n/‸\ndeux'],
    ['a block followed by text: blank lines around the new block', '# T\nsuite', '# T', '# T\n\n/‸\n\nsuite'],
    ['a block followed by a blank line', '# T\n\nsuite', '# T', '# T\n\n/‸\n\nsuite'],
  ])('%s', (_, doc, at, expected) => {
    expect(added(doc, at)).toBe(expected);
  });
});
