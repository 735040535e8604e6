import { MenuIcon } from '../ui/icons.jsx';
import { Logo } from '../ui/Logo.jsx';

/** The narrow-screen top bar with the drawer's menu button; the stylesheet hides it on wide screens. */
export function MobileTopBar({ drawerOpen, onToggleDrawer }) {
  return (
    <div className="mobile-topbar">
      <button type="button" className="icon-btn mobile-hamburger" aria-label="Menu" aria-expanded={drawerOpen} onClick={onToggleDrawer}>
        <MenuIcon />
      </button>
      <span className="mobile-topbar-title">
        <Logo size="sm" app="notes" />
      </span>
    </div>
  );
}
