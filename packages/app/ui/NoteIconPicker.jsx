import { useRef, useState } from 'react';
import { EMOJI_GROUPS } from './emoji-groups.js';
import { searchNoteIcons } from './note-icon-catalogue.js';
import { DEFAULT_NOTE_ICON_COLOUR, NOTE_ICON_COLOURS, isNoteIconColour, noteIconColour } from './note-icon-colours.js';
import { lucideNoteIcon, parseNoteIcon } from './note-icon-value.js';
import { useDismiss } from './use-dismiss.js';

const PICKER_ICON_SIZE = 20;

function initialState(value) {
  const parsed = parseNoteIcon(value);
  const catalogued = parsed?.kind === 'lucide' && parsed.Icon && isNoteIconColour(parsed.colour);
  return {
    tab: parsed?.kind === 'emoji' ? 'emojis' : 'icons',
    query: '',
    colour: catalogued ? parsed.colour : DEFAULT_NOTE_ICON_COLOUR,
  };
}

function PickerTabs({ tab, onTab }) {
  const tabs = [['icons', 'Icônes'], ['emojis', 'Émojis']];
  return (
    <div className="segmented" role="tablist">
      {tabs.map(([id, label]) => (
        <button key={id} type="button" role="tab" aria-selected={tab === id} className={tab === id ? 'active' : undefined} onClick={() => onTab(id)}>
          {label}
        </button>
      ))}
    </div>
  );
}

function ColourRow({ colour, onColour }) {
  return (
    <div className="nip-colors" role="radiogroup" aria-label="Couleur">
      {NOTE_ICON_COLOURS.map(({ name, colour: css }) => (
        <button
          key={name}
          type="button"
          role="radio"
          aria-checked={colour === name}
          aria-label={name}
          title={name}
          className={colour === name ? 'nip-color is-on' : 'nip-color'}
          style={{ background: css }}
          onClick={() => onColour(name)}
        />
      ))}
    </div>
  );
}

function IconsTab({ query, onQuery, colour, onColour, onPick }) {
  const rows = searchNoteIcons(query);
  return (
    <>
      <input
        className="nip-search"
        type="text"
        placeholder="Rechercher une icône…"
        aria-label="Rechercher une icône"
        value={query}
        autoFocus
        onChange={(event) => onQuery(event.target.value)}
      />
      <ColourRow colour={colour} onColour={onColour} />
      <div className="nip-grid" style={{ color: noteIconColour(colour) }}>
        {rows.length === 0 && <p className="nip-empty">Aucune icône ne correspond.</p>}
        {rows.map(({ name, Icon }) => (
          <button key={name} type="button" className="nip-cell" title={name} aria-label={name} onClick={() => onPick(lucideNoteIcon(name, colour))}>
            <Icon width={PICKER_ICON_SIZE} />
          </button>
        ))}
      </div>
    </>
  );
}

function EmojisTab({ onPick }) {
  return (
    <div className="nip-emojis">
      {EMOJI_GROUPS.map(({ name, emojis }) => (
        <section key={name} aria-label={name}>
          <div className="nip-group" role="heading" aria-level={3}>{name}</div>
          <div className="nip-grid">
            {emojis.map((emoji) => (
              <button key={emoji} type="button" className="nip-cell nip-emoji" title={emoji} onClick={() => onPick(emoji)}>
                {emoji}
              </button>
            ))}
          </div>
        </section>
      ))}
    </div>
  );
}

/**
 * Chooser of a note's icon: catalogue icons in a colour, or emojis. Calls
 * `onChange` with the new value (undefined to remove it), then `onClose`;
 * a press outside or Escape only calls `onClose`.
 */
export function NoteIconPicker({ value, onChange, onClose }) {
  const ref = useRef(null);
  const [state, setState] = useState(() => initialState(value));
  useDismiss(ref, onClose);

  const update = (patch) => setState((s) => ({ ...s, ...patch }));
  const hasValue = value !== undefined && value !== null && value !== '';
  const choose = (next) => {
    onChange?.(next);
    onClose?.();
  };

  return (
    <div ref={ref} className="note-icon-picker" role="dialog" aria-label="Choisir une icône">
      <div className="nip-head">
        <PickerTabs tab={state.tab} onTab={(tab) => update({ tab })} />
        {hasValue ? (
          <button type="button" className="nip-remove" onClick={() => choose(undefined)}>Retirer</button>
        ) : null}
      </div>
      {state.tab === 'icons' ? (
        <IconsTab
          query={state.query}
          onQuery={(query) => update({ query })}
          colour={state.colour}
          onColour={(colour) => update({ colour })}
          onPick={choose}
        />
      ) : (
        <EmojisTab onPick={choose} />
      )}
    </div>
  );
}
