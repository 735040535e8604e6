// CodeMirror's drawn selection and caret, with its rules making the native selection transparent in
// the lines applied only while a range is selected: in Chromium those rules give every element
// drawn in a line a selection style of its own, a third of the style work of a caret move across a
// long note (its whole new screen of lines). While the selection is a caret nothing is selected in
// the lines, so the rules change no pixel then. A range selected by the browser itself (a touch, a
// selection begun outside the editor) turns them on from its `selectstart`, before it is painted.
import { EditorState, Prec } from '@codemirror/state';
import { EditorView, ViewPlugin, drawSelection } from '@codemirror/view';

/** The editor's class while a range is selected, in the editor or elsewhere in the page. */
export const RANGE_CLASS = 'cm-range-selected';

const stylesOf = (extension) => EditorState.create({ extensions: extension }).facet(EditorView.styleModule);

// CodeMirror's rule for the lines' native selection, and the colour it gives (none on iOS, where
// the native selection stays shown).
const LINE_SELECTION = /^\S+ \.cm-line ::selection, \S+ \.cm-line::selection \{background-color: (.+) !important;\}$/m;

/** The same rules as CodeMirror's, its lines' selection colour `background` only with `RANGE_CLASS`. */
function gatedRules(background) {
  return Prec.highest(
    EditorView.theme({
      [`&.${RANGE_CLASS} .cm-line`]: { '& ::selection, &::selection': { backgroundColor: `${background} !important` } },
      '.cm-line': { caretColor: 'transparent !important' },
      '.cm-content': {
        caretColor: 'transparent !important',
        '& :focus': {
          caretColor: 'initial !important',
          '&::selection, & ::selection': { backgroundColor: 'Highlight !important' },
        },
      },
    }),
  );
}

const rangeIn = (state) => state.selection.ranges.some((range) => !range.empty);

// From the selection's ends: its `isCollapsed` brings the page's style and layout up to date first,
// which each caret move paid in its `selectionchange`.
const collapsed = (selection) => !selection || (selection.anchorNode === selection.focusNode && selection.anchorOffset === selection.focusOffset);

/** Whether the page holds a selected range: the browser's own ranges, which the editor learns of late. */
const nativeRange = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.view = view;
      this.document = view.dom.ownerDocument;
      this.selected = !collapsed(this.document.getSelection());
      this.onStart = () => this.set(true);
      this.onChange = () => this.set(!collapsed(this.document.getSelection()));
      this.document.addEventListener('selectstart', this.onStart, true);
      this.document.addEventListener('selectionchange', this.onChange);
    }

    set(selected) {
      if (selected === this.selected) return;
      this.selected = selected;
      // An update of its own sets the editor's class at once.
      this.view.dispatch({});
    }

    destroy() {
      this.document.removeEventListener('selectstart', this.onStart, true);
      this.document.removeEventListener('selectionchange', this.onChange);
    }
  },
  {
    provide: (plugin) =>
      EditorView.editorAttributes.of((view) => (rangeIn(view.state) || view.plugin(plugin)?.selected ? { class: RANGE_CLASS } : null)),
  },
);

/**
 * `drawSelection()` with its rules for the lines' native selection applied only while a range is
 * selected; the stock extension where those rules are not the expected ones.
 */
export function drawnSelection() {
  const stock = drawSelection();
  const themes = stock.filter((extension) => stylesOf(extension).length > 0);
  const rules = themes.length === 1 ? stylesOf(themes[0]).map((module) => module.getRules()).join('\n') : '';
  const background = LINE_SELECTION.exec(rules)?.[1];
  if (!background) return stock;
  return [stock.filter((extension) => extension !== themes[0]), gatedRules(background), nativeRange];
}
