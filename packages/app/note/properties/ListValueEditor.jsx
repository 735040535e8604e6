import { useMemo, useRef, useState } from 'react';
import { isWikiLink } from '../../workspace/notes/frontmatter.js';
import { listNotes, resolveNoteByTitle } from '../../workspace/notes/store.js';
import { CloseIcon, LinkIcon } from '../../ui/icons.jsx';
import { isLinkMode, suggestNotes, suggestionQuery } from './note-suggestions.js';

const UNTITLED = 'Sans titre';

function Chip({ item, onRemove, onNavigate }) {
  const link = isWikiLink(item);
  const inner = link ? item.trim().slice(2, -2) : item;
  const follow = (event) => {
    event.preventDefault();
    onNavigate?.(resolveNoteByTitle(inner.split('|')[0].trim()));
  };
  return (
    <span className={link ? 'props-chip link' : 'props-chip'}>
      {link ? (
        <a href="#" onClick={follow}>
          {inner}
        </a>
      ) : (
        item
      )}
      <button type="button" title="Retirer" aria-label={`Retirer ${item}`} onClick={onRemove}>
        <CloseIcon width={11} />
      </button>
    </span>
  );
}

function Suggestions({ notes, active, onPick, onHover }) {
  return (
    <div className="props-suggest" role="listbox" aria-label="Notes correspondantes">
      {notes.map((note, index) => (
        <button
          type="button"
          key={note.id}
          role="option"
          aria-selected={index === active}
          className={index === active ? 'selected' : undefined}
          onMouseDown={(event) => {
            event.preventDefault();
            onPick(note);
          }}
          onMouseEnter={() => onHover(index)}
        >
          <LinkIcon /> {note.title || UNTITLED}
        </button>
      ))}
    </div>
  );
}

/** A list value as chips, with an input that adds items and suggests notes while a link is typed. */
export function ListValueEditor({ prop, onValue, onNavigate }) {
  const items = Array.isArray(prop.value) ? prop.value : [];
  const [typed, setTyped] = useState('');
  const [active, setActive] = useState(0);
  const [dismissed, setDismissed] = useState(false);
  const inputRef = useRef(null);

  const query = suggestionQuery(typed);
  const suggesting = !dismissed && isLinkMode(prop.key, items, typed) && query.length >= 3;
  const suggestions = useMemo(() => (suggesting ? suggestNotes(listNotes(), query) : []), [suggesting, query]);

  const append = (item) => {
    onValue([...items, item]);
    setTyped('');
    setActive(0);
  };
  const addTyped = () => {
    if (typed.trim() !== '') append(typed.trim());
    else setTyped('');
  };
  const pick = (note) => append(`[[${note.title}]]`);

  const onKeyDown = (event) => {
    if (suggestions.length > 0) {
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const step = event.key === 'ArrowDown' ? 1 : -1;
        setActive((index) => (Math.min(index, suggestions.length - 1) + step + suggestions.length) % suggestions.length);
        return;
      }
      if (event.key === 'Enter') {
        event.preventDefault();
        pick(suggestions[Math.min(active, suggestions.length - 1)]);
        return;
      }
      if (event.key === 'Escape') {
        event.stopPropagation();
        event.nativeEvent.stopImmediatePropagation?.();
        setDismissed(true);
        return;
      }
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      addTyped();
    } else if (event.key === 'Backspace' && typed === '' && items.length > 0) {
      onValue(items.slice(0, -1));
    }
  };

  return (
    <div className="props-list" onClick={() => inputRef.current?.focus()}>
      {items.map((item, index) => (
        <Chip
          key={`${index}:${item}`}
          item={item}
          onNavigate={onNavigate}
          onRemove={() => onValue(items.filter((_, i) => i !== index))}
        />
      ))}
      <input
        ref={inputRef}
        aria-label={prop.key}
        placeholder={items.length === 0 ? 'Ajouter… (3 lettres = suggestions de notes)' : '+'}
        value={typed}
        onChange={(event) => {
          setTyped(event.target.value);
          setDismissed(false);
          setActive(0);
        }}
        onBlur={addTyped}
        onKeyDown={onKeyDown}
      />
      {suggestions.length > 0 && <Suggestions notes={suggestions} active={active} onPick={pick} onHover={setActive} />}
    </div>
  );
}
