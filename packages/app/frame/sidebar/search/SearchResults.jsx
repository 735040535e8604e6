import { useEffect, useMemo, useState } from 'react';
import { searchIndexReady, searchNotes, searchNotesSoon, whenSearchIndexReady } from '../../../workspace/search/search.js';
import { parseSearchQuery } from '../../../workspace/search/search-query.js';
import { resultsHeading } from '../count-wording.js';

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

// The results for the query: from the index once it has caught up; before, those of a search that
// reads the notes it does not hold yet, in slices, so that no keystroke waits for the whole build.
function useResults(query, versions) {
  const ready = useIndexCaughtUp(parseSearchQuery(query).text !== '');
  const results = useMemo(() => (ready ? searchNotes(query) : null), [ready, query, versions.workspace, versions.content]);
  const [early, setEarly] = useState(null);
  useEffect(() => {
    if (ready) return undefined;
    const search = searchNotesSoon(query);
    let live = true;
    search.done.then((found) => {
      if (live) setEarly({ query, results: found });
    });
    return () => {
      live = false;
      search.cancel();
    };
  }, [ready, query, versions.workspace, versions.content]);
  if (results) return { results, ready };
  return { results: early?.query === query ? early.results : null, ready };
}

/**
 * The notes matching the query. The search index keeps itself current note by note, so the
 * results are asked again whenever the query, the notes or their texts change. While the index is
 * still being built, the section stays busy: empty until the first results for the query are
 * found, then showing them until the index gives their final order.
 */
export function SearchResults({ query, versions, activeNoteId, showExt, onOpenNote }) {
  const { results, ready } = useResults(query, versions);
  if (!results) return <section aria-busy="true" />;
  return (
    <section aria-busy={ready ? undefined : 'true'}>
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
