// Assistant-service chat (Vexlo): not built yet.
import { ComingSoon } from '../ui/ComingSoon.jsx';

/** The chat panel of the assistant service. */
export function VexloPanel({ onClose }) {
  return <ComingSoon title="Vexlo" onClose={onClose} />;
}
