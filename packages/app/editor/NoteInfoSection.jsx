import { countWords } from './word-count.js';

const DATE_FORMAT = new Intl.DateTimeFormat('fr-FR', { day: 'numeric', month: 'short', year: 'numeric' });

/** Creation and modification dates and the word count of the note. */
export function NoteInfoSection({ note, text }) {
  return (
    <section className="meta-section">
      <h3 className="section-title">Informations</h3>
      <dl className="meta-list">
        <dt>Créée</dt>
        <dd>{DATE_FORMAT.format(note.createdAt)}</dd>
        <dt>Modifiée</dt>
        <dd>{DATE_FORMAT.format(note.updatedAt)}</dd>
        <dt>Mots</dt>
        <dd>{countWords(text)}</dd>
      </dl>
    </section>
  );
}
