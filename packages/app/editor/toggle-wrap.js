// Wrapping the selection in a Markdown marker ("**", "*", "~~", "`") and taking it off again.
import { EditorSelection } from '@codemirror/state';

/** Wraps every selection range in `marker`, or unwraps it when the marker stands on both sides. */
export function toggleWrap(view, marker) {
  const size = marker.length;
  const { state } = view;
  const transaction = state.changeByRange((range) => {
    const before = state.sliceDoc(Math.max(0, range.from - size), range.from);
    const after = state.sliceDoc(range.to, range.to + size);
    if (before === marker && after === marker) {
      return {
        changes: [
          { from: range.from - size, to: range.from },
          { from: range.to, to: range.to + size },
        ],
        range: EditorSelection.range(range.anchor - size, range.head - size),
      };
    }
    return {
      changes: [
        { from: range.from, insert: marker },
        { from: range.to, insert: marker },
      ],
      range: EditorSelection.range(range.anchor + size, range.head + size),
    };
  });
  view.dispatch(state.update(transaction, { scrollIntoView: true, userEvent: 'input' }));
  return true;
}
