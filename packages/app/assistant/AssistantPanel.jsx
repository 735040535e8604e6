// Writing-assistant panel: not built yet.
import { ComingSoon } from '../ui/ComingSoon.jsx';

/** The writing assistant for the open note. */
export function AssistantPanel({ onClose }) {
  return <ComingSoon title="Assistant d'écriture" onClose={onClose} />;
}
