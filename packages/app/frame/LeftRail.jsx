import { isApplePlatform, keyLabel } from '../platform/key-labels.js';
import { LogOutIcon, SettingsIcon, VexloEyeIcon } from '../ui/icons.jsx';
import { LogoMark } from '../ui/Logo.jsx';
import { isWeb } from './auth/auth.js';
import { SHORTCUT_LABELS } from './shortcut-match.js';
import { signOut } from './auth/sign-out.js';
import { VIEWS, viewTitle } from './views.js';

/** Vexlo's shortcut as the rail names it: on Apple systems both ⇧⌘J and Ctrl+Maj+J work. */
function vexloKeys() {
  const apple = SHORTCUT_LABELS.vexlo;
  const pc = keyLabel(apple, false);
  return isApplePlatform() ? `${apple} · ${pc}` : pc;
}

// A failed sign-out leaves the page as it was.
const signOutQuietly = () => signOut().catch(() => {});

/** The vertical bar at the window's left edge that switches views. */
export function LeftRail({ view, onSelectView, onOpenSettings, onOpenVexlo, showBrand = true }) {
  return (
    <nav className="left-rail" aria-label="Navigation principale">
      {showBrand && (
        <div className="left-rail-brand" title="Orvanne Notes">
          <LogoMark size="sm" />
        </div>
      )}
      {VIEWS.map((entry) => (
        <button
          key={entry.id}
          type="button"
          className={view === entry.id ? 'rail-btn active' : 'rail-btn'}
          title={viewTitle(entry)}
          aria-label={entry.label}
          aria-current={view === entry.id}
          onClick={() => onSelectView(entry.id)}
        >
          <entry.icon width={20} />
        </button>
      ))}
      <div className="spacer" />
      <button type="button" className="rail-btn" title={`Vexlo — IA d'exploitation du homelab (${vexloKeys()})`} aria-label="Ouvrir Vexlo" onClick={onOpenVexlo}>
        <VexloEyeIcon />
      </button>
      <button type="button" className="rail-btn" title="Réglages" aria-label="Réglages" onClick={onOpenSettings}>
        <SettingsIcon width={20} />
      </button>
      {isWeb && (
        <button type="button" className="rail-btn" title="Se déconnecter" aria-label="Se déconnecter" onClick={signOutQuietly}>
          <LogOutIcon width={20} />
        </button>
      )}
    </nav>
  );
}
