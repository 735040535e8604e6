// Note view: only the title and a plain text area so far; the header, properties and the
// Markdown editor are not built yet.
import { getNote, getNoteContent, setNoteContent, updateNote } from '../workspace/store.js';
import { useContentVersion, useWorkspaceVersion } from '../workspace/hooks.js';

/** The screen of one open note. */
export function NoteView({ noteId }) {
  useWorkspaceVersion();
  useContentVersion();
  const note = getNote(noteId);
  if (!note) {
    return (
      <div className="note-view empty-state">
        <p>Cette note n'existe plus.</p>
      </div>
    );
  }
  return (
    <div className="note-view">
      <div className="note-header">
        <input
          className="note-title"
          aria-label="Titre de la note"
          placeholder="Sans titre"
          value={note.title}
          onChange={(event) => updateNote(noteId, { title: event.target.value })}
          onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
        />
      </div>
      <div className="note-body">
        <textarea
          className="note-plain-text"
          aria-label="Texte de la note"
          spellCheck={false}
          value={getNoteContent(noteId)}
          onChange={(event) => setNoteContent(noteId, event.target.value)}
        />
      </div>
    </div>
  );
}
