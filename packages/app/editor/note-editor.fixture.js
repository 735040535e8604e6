// Test support (jsdom): editors built with the note editor's own extensions, bound to a fresh shared text.
import { EditorSelection, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import * as Y from 'yjs';
import { noteEditorExtensions } from './note-editor-extensions.js';

// jsdom lays nothing out; the editor's measuring only needs these to exist.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let views = [];

/**
 * A note editor over `content`, in live mode unless `live` is false, with its shared text; the
 * caret at `caret` (the text's start by default).
 */
export function boundEditor(content, { live = true, caret = 0 } = {}) {
  const ytext = new Y.Doc().getText('note');
  ytext.insert(0, content);
  const undoManager = new Y.UndoManager(ytext);
  const state = EditorState.create({
    doc: ytext.toString(),
    selection: EditorSelection.cursor(caret),
    extensions: noteEditorExtensions({ ytext, awareness: null, undoManager, live, callbacks: () => ({}), bump: [] }),
  });
  const view = new EditorView({ state, parent: document.body.appendChild(document.createElement('div')) });
  views.push(view);
  return { view, ytext };
}

/** Destroys every editor that `boundEditor` made; for afterEach. */
export function destroyBoundEditors() {
  for (const view of views) view.destroy();
  views = [];
}
