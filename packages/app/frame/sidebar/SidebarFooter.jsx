import { effectiveTheme, setPrefs, usePrefs } from '../prefs.js';
import { CommandIcon, MoonIcon, SunIcon } from '../../ui/icons.jsx';
import { shortcutLabel } from '../shortcut-match.js';

/** The theme switch and the command palette button. */
export function SidebarFooter({ onOpenPalette }) {
  const dark = effectiveTheme(usePrefs()) === 'dark';
  return (
    <div className="sidebar-footer">
      <button
        type="button"
        className="icon-btn"
        title={dark ? 'Thème clair' : 'Thème sombre'}
        aria-label="Basculer le thème"
        onClick={() => setPrefs({ theme: dark ? 'light' : 'dark' })}
      >
        {dark ? <SunIcon /> : <MoonIcon />}
      </button>
      <button type="button" className="icon-btn" title={`Palette de commandes (${shortcutLabel('palette')})`} aria-label="Palette de commandes" onClick={onOpenPalette}>
        <CommandIcon />
      </button>
    </div>
  );
}
