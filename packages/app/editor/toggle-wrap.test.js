import { EditorSelection, EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { toggleWrap } from './toggle-wrap.js';

// A stand-in view: the command only reads the state and dispatches.
function viewOf(doc, ranges) {
  const view = {
    state: EditorState.create({
      doc,
      selection: EditorSelection.create(ranges.map(([a, h = a]) => EditorSelection.range(a, h))),
      extensions: EditorState.allowMultipleSelections.of(true),
    }),
    dispatch(tr) {
      view.state = tr.state;
      view.lastUserEvent = tr.annotations.find((a) => typeof a.value === 'string')?.value;
    },
  };
  return view;
}

const ranges = (view) => view.state.selection.ranges.map((r) => [r.anchor, r.head]);

describe('toggleWrap', () => {
  it.each([
    ['an empty selection gets the pair with the caret inside', 'ab', [[1]], '**', 'a****b', [[3, 3]]],
    ['the pair around a caret goes away, caret where it stood', 'a****b', [[3]], '**', 'ab', [[1, 1]]],
    ['a selected word is wrapped and stays selected', 'un mot ici', [[3, 6]], '**', 'un **mot** ici', [[5, 8]]],
    ['a wrapped word is unwrapped and stays selected', 'un **mot** ici', [[5, 8]], '**', 'un mot ici', [[3, 6]]],
    ['a backward selection keeps its direction', 'un mot', [[6, 3]], '~~', 'un ~~mot~~', [[8, 5]]],
    ['one asterisk inside "**" only loses one on each side', '**mot**', [[2, 5]], '*', '*mot*', [[1, 4]]],
    ['inline code with one backquote', 'x = 1', [[0, 5]], '`', '`x = 1`', [[1, 6]]],
    ['every range changes', 'a b', [[0, 1], [2, 3]], '*', '*a* *b*', [[1, 2], [5, 6]]],
    ['a marker on one side only wraps again', '**mot', [[2, 5]], '**', '****mot**', [[4, 7]]],
  ])('%s', (_, doc, sel, marker, expectedDoc, expectedRanges) => {
    const view = viewOf(doc, sel);
    expect(toggleWrap(view, marker)).toBe(true);
    expect(view.state.doc.toString()).toBe(expectedDoc);
    expect(ranges(view)).toEqual(expectedRanges);
    expect(view.lastUserEvent).toBe('input');
  });
});
