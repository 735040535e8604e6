// Test helpers: editors built with the note editor's own extensions in jsdom.
import { EditorSelection, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import * as Y from 'yjs';
import { noteEditorExtensions } from './note-editor-extensions.js';

// jsdom lays nothing out; the editor's measuring only needs these to exist.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let views = [];

/**
 * An editor in live mode built with the note editor's own extensions, bound to a fresh shared
 * text holding `content`, the caret at `caret` (the text's start by default).
 */
export function boundEditor(content, caret = 0) {
  const doc = new Y.Doc();
  const ytext = doc.getText('note');
  ytext.insert(0, content);
  const undoManager = new Y.UndoManager(ytext);
  const state = EditorState.create({
    doc: ytext.toString(),
    selection: EditorSelection.cursor(caret),
    extensions: noteEditorExtensions({ ytext, awareness: null, undoManager, live: true, callbacks: () => ({}), bump: [] }),
  });
  const view = new EditorView({ state, parent: document.body.appendChild(document.createElement('div')) });
  views.push(view);
  return { view, ytext };
}

/** Destroys the editors that boundEditor made; for afterEach. */
export function destroyBoundEditors() {
  for (const view of views) view.destroy();
  views = [];
}
