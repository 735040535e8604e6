import { useEffect, useRef } from 'react';
import { CloseIcon, PlusIcon } from '../../ui/icons.jsx';
import { NoteIcon } from '../../ui/NoteIcon.jsx';
import { tabKeyTarget } from '../../ui/tab-keys.js';
import { shortcutLabel } from '../shortcut-match.js';
import { useStripScroll } from './use-strip-scroll.js';

const MIDDLE_BUTTON = 1;

function tabLabel({ noteId, title }) {
  if (noteId == null) return 'Nouvel onglet';
  return title || 'Sans titre';
}

/**
 * The strip of note tabs above the note view, with the button that adds one after it. The active
 * tab is the strip's one stop for Tab; the arrows, Home and End select another, Enter or Space the
 * focused one, and Delete closes it. A tab's close mark is for the pointer: a tab holds no control
 * of its own.
 */
export function NoteTabs({ tabs, active, onSelect, onClose, onAdd }) {
  const stripRef = useRef(null);
  const focusPending = useRef(false);
  useStripScroll(stripRef, active, tabs.length, tabs[active] ? tabLabel(tabs[active]) : '');

  // After a key moved the selection: the focus follows it to the tab now active.
  useEffect(() => {
    if (!focusPending.current) return;
    focusPending.current = false;
    stripRef.current?.children[active]?.focus();
  });

  const onTabKeyDown = (event, index) => {
    const target = tabKeyTarget(event.key, index, tabs.length);
    if (target !== null) onSelect(target);
    else if (event.key === 'Enter' || event.key === ' ') onSelect(index);
    else if (event.key === 'Delete') onClose(index);
    else return;
    event.preventDefault();
    focusPending.current = true;
  };

  return (
    <div className="note-tabs-bar">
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
              tabIndex={index === active ? 0 : -1}
              title={label}
              onClick={() => onSelect(index)}
              onKeyDown={(event) => onTabKeyDown(event, index)}
              onMouseDown={(event) => {
                if (event.button !== MIDDLE_BUTTON) return;
                event.preventDefault();
                onClose(index);
              }}
            >
              {tab.icon && <NoteIcon icon={tab.icon} size={14} className="note-tab-icon" />}
              <span className="note-tab-title">{label}</span>
              <span
                className="note-tab-close"
                aria-hidden="true"
                title="Fermer l'onglet"
                onClick={(event) => {
                  event.stopPropagation();
                  onClose(index);
                }}
              >
                <CloseIcon width={12} />
              </span>
            </div>
          );
        })}
      </div>
      <button type="button" className="note-tabs-add" title={`Nouvel onglet (${shortcutLabel('newTab')})`} aria-label="Nouvel onglet" onClick={onAdd}>
        <PlusIcon width={14} />
      </button>
    </div>
  );
}
