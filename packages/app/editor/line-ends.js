// Line ends in the note editor. The shared text is indexed character by character, so the editor
// must count every character the text holds: only "\n" breaks a line, and a "\r" kept from another
// device stays one visible character. Text pasted or dropped here arrives with "\n" line ends.
import { EditorState } from '@codemirror/state';
import { Decoration, EditorView, MatchDecorator, ViewPlugin, WidgetType } from '@codemirror/view';
import { normalizeLineEnds } from '../workspace/document/line-ends.js';

const CARRIAGE_RETURN_LABEL = 'Retour chariot';

class CarriageReturnWidget extends WidgetType {
  eq(other) {
    return other instanceof CarriageReturnWidget;
  }

  toDOM() {
    const mark = document.createElement('span');
    mark.className = 'cm-carriage-return';
    mark.title = CARRIAGE_RETURN_LABEL;
    mark.setAttribute('aria-label', CARRIAGE_RETURN_LABEL);
    return mark;
  }

  ignoreEvent() {
    return false;
  }
}

const carriageReturns = new MatchDecorator({
  regexp: /\r/g,
  decoration: Decoration.replace({ widget: new CarriageReturnWidget() }),
});

/** Draws each "\r" of the text as a faint mark, so that it is neither hidden nor noise. */
const carriageReturnMarks = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.decorations = carriageReturns.createDeco(view);
    }

    update(update) {
      this.decorations = carriageReturns.updateDeco(update, this.decorations);
    }
  },
  { decorations: (plugin) => plugin.decorations },
);

// Drawn by the stylesheet rather than as a glyph, which many fonts lack.
const carriageReturnTheme = EditorView.theme({
  '.cm-carriage-return': {
    display: 'inline-block',
    margin: '0 2px',
    padding: '0 2px',
    border: '1px solid var(--border-strong)',
    borderRadius: '3px',
    color: 'var(--fg-faint)',
    fontFamily: 'var(--mono-font)',
    fontSize: '0.6em',
    lineHeight: '1.3',
    verticalAlign: 'middle',
  },
  '.cm-carriage-return::after': { content: '"CR"' },
});

/** The editor's line ends: "\n" alone breaks lines, "\r" shows as a mark, incoming text is normalised. */
export const editorLineEnds = [
  EditorState.lineSeparator.of('\n'),
  EditorView.clipboardInputFilter.of((text) => normalizeLineEnds(text)),
  carriageReturnMarks,
  carriageReturnTheme,
];
