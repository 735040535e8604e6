import { memo, useMemo, useState } from 'react';
import { getNote, listNotes, resolveNoteByTitle } from '../../../workspace/notes/store.js';
import { useWorkspaceVersion } from '../../../workspace/changes/hooks.js';
import { LinkIcon } from '../../../ui/icons.jsx';

const NOTE_LIST_ID = 'kanban-note-list';
// Built once: React skips an element it is given again, so the icon is not drawn again with its parent.
const LINK = <LinkIcon />;

/** The linked note with "Ouvrir" and "Délier", or the form that links one by its title. */
function CardNoteLinkBody({ noteId, write, onOpenNote }) {
  const version = useWorkspaceVersion();
  const [title, setTitle] = useState('');
  const note = noteId ? getNote(noteId) : null;
  const titles = useMemo(
    () => (note ? [] : listNotes().filter((n) => !n.archived).map((n) => n.title)),
    // Recomputed when notes change, not on every keystroke of the card editor.
    [version, note === null],
  );

  if (note) {
    return (
      <div className="kanban-editor-note">
        <button type="button" className="kanban-note-link" onClick={() => onOpenNote?.(note.id)}>
          {LINK} Ouvrir « {note.title || 'Note'} »
        </button>
        <button type="button" className="ghost-btn sm" onClick={() => write({ noteId: '' })}>
          Délier
        </button>
      </div>
    );
  }

  const onSubmit = (event) => {
    event.preventDefault();
    const wanted = title.trim();
    if (!wanted) return;
    write({ noteId: resolveNoteByTitle(wanted) });
    setTitle('');
  };
  return (
    <div className="kanban-editor-note">
      <form className="kanban-note-linker" onSubmit={onSubmit}>
        {LINK}
        <input
          value={title}
          list={NOTE_LIST_ID}
          placeholder="Lier à une note (titre)…"
          aria-label="Lier à une note"
          onChange={(event) => setTitle(event.target.value)}
        />
        <datalist id={NOTE_LIST_ID}>
          {titles.map((noteTitle, at) => (
            <option key={at} value={noteTitle} />
          ))}
        </datalist>
        <button type="submit" className="ghost-btn sm">
          Lier
        </button>
      </form>
    </div>
  );
}

export const CardNoteLink = memo(CardNoteLinkBody);
