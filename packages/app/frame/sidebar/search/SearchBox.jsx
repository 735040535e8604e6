import { useEffect } from 'react';
import { prepareSearchIndex } from '../../../workspace/search/search.js';
import { CloseIcon, SearchIcon } from '../../../ui/icons.jsx';

/**
 * The full-text search field, with a clear button while it holds text. The index is built in idle
 * time once the field shows, so that the first search finds it ready.
 */
export function SearchBox({ query, onQueryChange }) {
  useEffect(() => prepareSearchIndex(), []);
  return (
    <div className="search-box">
      <SearchIcon className="search-icon" />
      <input
        type="search"
        placeholder="Rechercher…  (#tag pour filtrer)"
        aria-label="Recherche plein texte"
        value={query}
        onChange={(event) => onQueryChange(event.target.value)}
      />
      {query !== '' && (
        <button type="button" className="icon-btn clear-btn" aria-label="Effacer la recherche" onClick={() => onQueryChange('')}>
          <CloseIcon />
        </button>
      )}
    </div>
  );
}
