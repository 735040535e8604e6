import { useState } from 'react';
import { updateNote } from '../workspace/notes/store.js';
import { ImageIcon } from '../ui/icons.jsx';
import { NoteIcon } from '../ui/NoteIcon.jsx';
import { NoteIconPicker } from '../ui/NoteIconPicker.jsx';

const HEADER_ICON_SIZE = 46;
const ADD_ICON_SIZE = 15;

/** The note's head: its icon (or the button to add one) with the icon picker, and its title. */
export function NoteHeadColumn({ note }) {
  const [pickerOpen, setPickerOpen] = useState(false);
  return (
    <div className="note-head-column">
      <div className="note-icon-row">
        {note.icon ? (
          <button
            type="button"
            className="note-icon-big"
            title="Changer l’icône"
            aria-label="Changer l’icône de la note"
            onClick={() => setPickerOpen(true)}
          >
            <NoteIcon icon={note.icon} size={HEADER_ICON_SIZE} />
          </button>
        ) : (
          <button type="button" className="note-icon-add" onClick={() => setPickerOpen(true)}>
            <ImageIcon width={ADD_ICON_SIZE} /> Ajouter une icône
          </button>
        )}
        {pickerOpen && (
          <NoteIconPicker value={note.icon} onChange={(icon) => updateNote(note.id, { icon })} onClose={() => setPickerOpen(false)} />
        )}
      </div>
      <input
        className="note-title"
        aria-label="Titre de la note"
        placeholder="Sans titre"
        value={note.title}
        onChange={(event) => updateNote(note.id, { title: event.target.value })}
        onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
      />
    </div>
  );
}
