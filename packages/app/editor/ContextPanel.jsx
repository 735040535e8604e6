// Context panel (outline, backlinks, tags, information): not built yet.
import { ComingSoon } from '../frame/ComingSoon.jsx';
import { ResizeHandle } from '../frame/ResizeHandle.jsx';

/** The right-hand panel about the open note. */
export function ContextPanel() {
  return (
    <aside className="context-panel">
      <ResizeHandle kind="panel" />
      <ComingSoon title="Contexte de la note" />
    </aside>
  );
}
