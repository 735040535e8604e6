import { CloseIcon, SearchIcon } from '../icons.jsx';

/** The full-text search field, with a clear button while it holds text. */
export function SearchBox({ query, onQueryChange }) {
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
