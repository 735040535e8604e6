// The settings dialog "Réglages": one tab per owner of settings, each tab saving at its own moment.
import { useEffect, useRef, useState } from 'react';
import { CloseIcon } from '../../ui/icons.jsx';
import { useFocusTrap } from '../../ui/use-focus-trap.js';
import { isWeb } from '../auth/auth.js';
import { AccountTab } from './AccountTab.jsx';
import { AiTab } from './AiTab.jsx';
import { AppearanceTab } from './AppearanceTab.jsx';
import { GeneralTab } from './GeneralTab.jsx';
import { SyncTab } from './SyncTab.jsx';

const TABS = [
  { id: 'general', label: 'Général', Body: GeneralTab },
  { id: 'appearance', label: 'Apparence', Body: AppearanceTab },
  { id: 'ai', label: 'Intelligence artificielle', Body: AiTab },
  isWeb ? { id: 'sync', label: 'Compte', Body: AccountTab } : { id: 'sync', label: 'Synchronisation', Body: SyncTab },
];

const DEFAULT_TAB = 'appearance';

/** The settings, opened on `initialTab` ("general", "appearance", "ai" or "sync"). Escape does not close it. */
export function SettingsDialog({ initialTab = DEFAULT_TAB, onClose }) {
  const [tab, setTab] = useState(() => (TABS.some(({ id }) => id === initialTab) ? initialTab : DEFAULT_TAB));
  const box = useRef(null);
  // A press that began inside the card (a slider dragged out of it) is no click of the backdrop.
  const pressedBackdrop = useRef(false);
  useFocusTrap(box);
  // The keyboard starts inside the dialog, where its Tab order begins.
  useEffect(() => box.current?.focus(), []);
  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        pressedBackdrop.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        if (pressedBackdrop.current && event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={box} className="settings" role="dialog" aria-modal="true" aria-label="Réglages" tabIndex={-1}>
        <header className="settings-header">
          <h2>Réglages</h2>
          <button type="button" className="icon-btn" aria-label="Fermer" onClick={onClose}>
            <CloseIcon />
          </button>
        </header>
        <div className="settings-tabs" role="tablist">
          {TABS.map(({ id, label }) => (
            <button
              key={id}
              type="button"
              role="tab"
              id={`settings-tab-${id}`}
              aria-selected={id === tab}
              aria-controls={`settings-panel-${id}`}
              className={id === tab ? 'active' : undefined}
              onClick={() => setTab(id)}
            >
              {label}
            </button>
          ))}
        </div>
        <div className="settings-body">
          {/* Every tab stays mounted, so that an unapplied form and a test result survive a change of tab. */}
          {TABS.map(({ id, Body }) => (
            <div key={id} id={`settings-panel-${id}`} role="tabpanel" aria-labelledby={`settings-tab-${id}`} hidden={id !== tab}>
              <Body />
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
