import { useEffect, useMemo, useState } from 'react';
import { searchIndexReady, searchNotes, whenSearchIndexReady } from '../../workspace/search.js';
import { parseSearchQuery } from '../../workspace/search-query.js';
import { resultsHeading } from './count-wording.js';

// Whether the query can be answered now; if not, re-renders once the index has caught up, so that
// no keystroke waits for a whole workspace to be indexed.
function useIndexCaughtUp(needed) {
  const ready = !needed || searchIndexReady();
  const [, setCaughtUp] = useState(0);
  useEffect(() => {
    if (ready) return undefined;
    let live = true;
    whenSearchIndexReady().then(() => {
      if (live) setCaughtUp((n) => n + 1);
    });
    return () => {
      live = false;
    };
  }, [ready]);
  return ready;
}

/**
 * The notes matching the query. The search index keeps itself current note by note, so the
 * results are asked again whenever the query, the notes or their texts change. While the index is
 * still being built, the section stays empty and busy rather than show a wrong count.
 */
export function SearchResults({ query, versions, activeNoteId, showExt, onOpenNote }) {
  const ready = useIndexCaughtUp(parseSearchQuery(query).text !== '');
  const results = useMemo(() => (ready ? searchNotes(query) : null), [ready, query, versions.workspace, versions.content]);
  if (!results) return <section aria-busy="true" />;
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
