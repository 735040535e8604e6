import { EditorView } from '@codemirror/view';

const HEADING_SCROLL_MARGIN = 12;

/** Puts the editor's cursor at the start of a heading's line, scrolled to the top, and focuses it. */
export function jumpToHeading(view, heading) {
  if (!view) return;
  const doc = view.state.doc;
  const line = doc.line(Math.min(heading.line + 1, doc.lines));
  view.dispatch({
    selection: { anchor: line.from },
    effects: EditorView.scrollIntoView(line.from, { y: 'start', yMargin: HEADING_SCROLL_MARGIN }),
  });
  view.focus();
}
