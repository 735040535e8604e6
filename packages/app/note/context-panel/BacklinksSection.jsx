import { useState } from 'react';
import { LinkIcon } from '../../ui/icons.jsx';
import { BacklinkHoverCard } from './BacklinkHoverCard.jsx';

/** The notes that link to this one, newest first, each with a preview on hover. */
export function BacklinksSection({ title, backlinks, onNavigate }) {
  const [hovered, setHovered] = useState(null);
  return (
    <section>
      <h2 className="section-title">
        <LinkIcon width={12} /> Liens entrants ({backlinks.length})
      </h2>
      {backlinks.length === 0 ? (
        <p className="empty-hint">Aucune note ne pointe vers celle-ci. Utilisez [[{title}]] ailleurs pour créer un lien.</p>
      ) : (
        backlinks.map(({ note, snippet }) => (
          <button
            key={note.id}
            type="button"
            className="backlink"
            onClick={() => onNavigate(note.id)}
            onMouseEnter={(event) => setHovered({ noteId: note.id, top: event.currentTarget.getBoundingClientRect().top })}
            onMouseLeave={() => setHovered(null)}
          >
            <span className="backlink-title">{note.title}</span>
            <span className="backlink-snippet">{snippet}</span>
          </button>
        ))
      )}
      {hovered && <BacklinkHoverCard noteId={hovered.noteId} top={hovered.top} />}
    </section>
  );
}
