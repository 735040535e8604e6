// Settings dialog: not built yet.
import { ComingSoon } from '../ui/ComingSoon.jsx';

/** The settings, opened on a tab. */
export function SettingsDialog({ onClose }) {
  return <ComingSoon title="Réglages" onClose={onClose} />;
}
