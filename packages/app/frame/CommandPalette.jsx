// Command palette: not built yet.
import { ComingSoon } from './ComingSoon.jsx';

/** The palette of notes and commands. */
export function CommandPalette({ onClose }) {
  return <ComingSoon title="Palette de commandes" onClose={onClose} />;
}
