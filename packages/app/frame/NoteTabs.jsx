import { useRef } from 'react';
import { CloseIcon, PlusIcon } from '../ui/icons.jsx';
import { NoteIcon } from '../ui/NoteIcon.jsx';
import { shortcutLabel } from './shortcut-match.js';
import { useStripScroll } from './use-strip-scroll.js';

const MIDDLE_BUTTON = 1;

function tabLabel({ noteId, title }) {
  if (noteId == null) return 'Nouvel onglet';
  return title || 'Sans titre';
}

/** The strip of note tabs above the note view. */
export function NoteTabs({ tabs, active, onSelect, onClose, onAdd }) {
  const stripRef = useRef(null);
  useStripScroll(stripRef, active, tabs.length, tabs[active] ? tabLabel(tabs[active]) : '');
  return (
    <div ref={stripRef} className="note-tabs" role="tablist" aria-label="Onglets de notes">
      {tabs.map((tab, index) => {
        const label = tabLabel(tab);
        const classes = ['note-tab'];
        if (index === active) classes.push('active');
        if (tab.noteId == null) classes.push('empty');
        return (
          <div
            key={index}
            className={classes.join(' ')}
            role="tab"
            aria-selected={index === active}
            title={label}
            onClick={() => onSelect(index)}
            onMouseDown={(event) => {
              if (event.button !== MIDDLE_BUTTON) return;
              event.preventDefault();
              onClose(index);
            }}
          >
            {tab.icon && <NoteIcon icon={tab.icon} size={14} className="note-tab-icon" />}
            <span className="note-tab-title">{label}</span>
            <button
              type="button"
              className="note-tab-close"
              aria-label="Fermer l'onglet"
              onClick={(event) => {
                event.stopPropagation();
                onClose(index);
              }}
            >
              <CloseIcon width={12} />
            </button>
          </div>
        );
      })}
      <button type="button" className="note-tabs-add" title={`Nouvel onglet (${shortcutLabel('newTab')})`} aria-label="Nouvel onglet" onClick={onAdd}>
        <PlusIcon width={14} />
      </button>
    </div>
  );
}
