import { formatNoteDate } from '../note-dates.js';
import { countWords } from './word-count.js';

/** Creation and modification dates and the word count of the note. */
export function NoteInfoSection({ note, text }) {
  return (
    <section className="meta-section">
      <h2 className="section-title">Informations</h2>
      <dl className="meta-list">
        <dt>Créée</dt>
        <dd>{formatNoteDate(note.createdAt)}</dd>
        <dt>Modifiée</dt>
        <dd>{formatNoteDate(note.updatedAt)}</dd>
        <dt>Mots</dt>
        <dd>{countWords(text)}</dd>
      </dl>
    </section>
  );
}
