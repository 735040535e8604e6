import { useEffect, useLayoutEffect, useRef } from 'react';
import { EditorSelection, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import * as Y from 'yjs';
import { afterNextPaint } from '../platform/after-next-paint.js';
import { getNoteText } from '../workspace/notes/store.js';
import { collaboratorPresence } from './collaborator-presence.js';
import { bodyStartOf } from './front-matter/front-matter-body.js';
import { livePreviewCompartment, livePreviewContent } from './live-preview-compartment.js';
import { modificationBump } from './modification-bump.js';
import { noteEditorExtensions } from './note-editor-extensions.js';

/** Typing pauses shorter than this join one undo step. */
export const UNDO_CAPTURE_TIMEOUT_MS = 400;


function buildEditor(host, noteId, live, callbacks) {
  const ytext = getNoteText(noteId);
  if (!ytext) return null;
  const undoManager = new Y.UndoManager(ytext, { captureTimeout: UNDO_CAPTURE_TIMEOUT_MS });
  const bump = modificationBump(noteId);
  const created = EditorState.create({
    doc: ytext.toString(),
    extensions: noteEditorExtensions({ ytext, awareness: collaboratorPresence(), undoManager, live, callbacks, bump: bump.extension }),
  });
  // The caret starts at the body, below the hidden front matter.
  const state = created.update({ selection: EditorSelection.cursor(bodyStartOf(created.doc)) }).state;
  const view = new EditorView({ state, parent: host });
  return {
    view,
    cancelBump: bump.cancel,
    destroy() {
      view.destroy();
      undoManager.destroy();
    },
  };
}

/** The note's Markdown editor, bound to its shared text; hands its live view to `onViewReady`. */
export function NoteEditor({ noteId, onViewReady, live = true, onNavigate, onTagClick }) {
  const hostRef = useRef(null);
  const viewRef = useRef(null);
  const latest = useRef({});
  latest.current = { onViewReady, onNavigate, onTagClick, live };

  useEffect(() => {
    const callbacks = () => ({ onNavigate: latest.current.onNavigate, onTagClick: latest.current.onTagClick });
    const editor = buildEditor(hostRef.current, noteId, latest.current.live, callbacks);
    if (!editor) return undefined;
    viewRef.current = editor.view;
    latest.current.onViewReady?.(editor.view);
    editor.view.focus();
    return () => {
      editor.cancelBump();
      latest.current.onViewReady?.(null);
      viewRef.current = null;
      // Out of the page at once, taken apart once the next frame is painted: leaving the notes for
      // another view paints that view first.
      editor.view.dom.remove();
      afterNextPaint(editor.destroy);
    };
  }, [noteId]);

  // Hidden as it leaves the page: removing the focused editor blurs it, and the blur restyles every
  // line for the focus-dependent selection rules; hidden first, the lines are not styled again.
  useLayoutEffect(() => {
    const host = hostRef.current;
    if (host.style.display === 'none') host.removeAttribute('style');
    return () => {
      host.style.display = 'none';
    };
  }, []);

  useEffect(() => {
    const view = viewRef.current;
    if (view) view.dispatch({ effects: livePreviewCompartment.reconfigure(livePreviewContent(live)) });
  }, [live]);

  return <div className="editor-host" ref={hostRef} />;
}
