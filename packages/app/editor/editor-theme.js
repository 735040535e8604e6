// The editor's own look: fonts, caret, column, panels and tooltips, all from the design tokens.
import { EditorView } from '@codemirror/view';

/** Theme of the note editor; the stylesheet's editor rules add to it. */
export const editorTheme = EditorView.theme({
  '&': {
    fontSize: 'var(--editor-font-size)',
    fontFamily: 'var(--editor-font-family)',
    backgroundColor: 'transparent',
    color: 'var(--fg)',
    height: '100%',
  },
  '.cm-content': {
    fontFamily: 'var(--editor-font-family)',
    caretColor: 'var(--accent)',
    lineHeight: 'var(--editor-line-height)',
    padding: '1.5rem 0 40vh',
    maxWidth: 'var(--editor-width)',
    margin: '0 auto',
    // Grown from nothing to the pane's width rather than from its widest line: the same width, which
    // the browser then no longer measures on each change (the whole drawn text of a long line).
    flexBasis: '0',
  },
  '.cm-line': { padding: '0 1.5rem' },
  '&.cm-focused': { outline: 'none' },
  '.cm-cursor, .cm-dropCursor': { borderLeft: '2px solid var(--accent)' },
  // The native selection shows only in panels and tooltips: the content's has rules of its own, and a
  // rule matching every element would be tried on each one drawn.
  '.cm-selectionBackground, &.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-panels ::selection, .cm-tooltip ::selection': {
    backgroundColor: 'var(--selection)',
  },
  '.cm-activeLine': { backgroundColor: 'var(--active-line)' },
  '.cm-scroller': { fontFamily: 'var(--editor-font-family)', overflow: 'auto' },
  '.cm-panels': { backgroundColor: 'var(--bg-2)', color: 'var(--fg)', border: 'none' },
  '.cm-panels.cm-panels-bottom': { borderTop: '1px solid var(--border)' },
  '.cm-panels.cm-panels-top': { borderBottom: 'none', borderTop: '1px solid var(--border)' },
  '.cm-searchMatch': { backgroundColor: 'var(--search-match)' },
  '.cm-searchMatch.cm-searchMatch-selected': { backgroundColor: 'var(--search-match-sel)' },
  '.cm-tooltip': {
    backgroundColor: 'var(--bg-2)',
    border: '1px solid var(--border)',
    borderRadius: '8px',
    boxShadow: 'var(--shadow-2)',
    overflow: 'hidden',
  },
  '.cm-tooltip-autocomplete > ul > li[aria-selected]': {
    backgroundColor: 'var(--accent-soft)',
    color: 'var(--fg-strong)',
  },
  '.cm-ySelectionInfo': {
    fontFamily: 'var(--ui-font)',
    fontSize: '11px',
    padding: '1px 5px',
    borderRadius: '4px',
    opacity: '1',
  },
});
