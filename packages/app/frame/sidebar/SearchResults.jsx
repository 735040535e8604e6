import { useMemo } from 'react';
import { searchNotes } from '../../workspace/search.js';
import { resultsHeading } from './count-wording.js';

/**
 * The notes matching the query. The search index keeps itself current note by note, so the
 * results are asked again whenever the query, the notes or their texts change.
 */
export function SearchResults({ query, versions, activeNoteId, showExt, onOpenNote }) {
  const results = useMemo(() => searchNotes(query), [query, versions.workspace, versions.content]);
  return (
    <section>
      <h3 className="section-title">{resultsHeading(results.length)}</h3>
      {results.map(({ note, snippet }) => (
        <button
          key={note.id}
          type="button"
          className={note.id === activeNoteId ? 'search-result active' : 'search-result'}
          onClick={() => onOpenNote(note.id)}
        >
          <span className="result-title">
            {note.title || 'Sans titre'}
            {showExt && <span className="tree-ext">.md</span>}
          </span>
          {snippet && <span className="result-snippet">{snippet}</span>}
        </button>
      ))}
    </section>
  );
}
