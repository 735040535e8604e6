// @vitest-environment jsdom
import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { BlockDrag } from './block-drag.js';

// A drag under way over "un\n\ndeux\n\ntrois", holding the block "deux" (5 to 9).
function dragOfDeux() {
  const div = () => document.createElement('div');
  const view = { dom: div(), requestMeasure() {} };
  const drag = new BlockDrag({ view, grip: div(), source: div(), dropLine: div() });
  drag.state = { block: { from: 5, to: 9, list: false, toggle: false }, moved: false, target: null, timer: null };
  return drag;
}

const changeOf = (spec) => ({ changes: EditorState.create({ doc: 'un\n\ndeux\n\ntrois' }).changes(spec) });

describe('a document change during a block drag', () => {
  it.each([
    ['an edit inside the dragged block', { from: 6, insert: 'x' }],
    ['the deletion of the block', { from: 4, to: 10 }],
    ['an insertion at its start', { from: 5, insert: 'x' }],
  ])('ends the drag: %s', (_, spec) => {
    const drag = dragOfDeux();
    drag.documentChanged(changeOf(spec));
    expect(drag.running).toBe(false);
  });

  it.each([
    ['an insertion before it moves it', { from: 0, insert: 'zéro\n' }, { from: 10, to: 14 }],
    ['an edit after it leaves it', { from: 12, insert: '!' }, { from: 5, to: 9 }],
  ])('keeps the drag on the same text: %s', (_, spec, range) => {
    const drag = dragOfDeux();
    drag.documentChanged(changeOf(spec));
    expect(drag.running).toBe(true);
    expect({ from: drag.state.block.from, to: drag.state.block.to }).toEqual(range);
  });
});
