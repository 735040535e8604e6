import { useEffect, useRef } from 'react';
import { PANE_SIZES, clampPaneWidth, currentPaneWidth, setPaneWidth, storePaneWidth } from './panes.js';

const HANDLE_LABELS = {
  sidebar: 'Redimensionner la barre latérale',
  panel: 'Redimensionner le panneau de droite',
};
const HANDLE_TITLE = 'Glisser pour redimensionner — double-clic : taille d’origine';
const RESIZING_CLASS = 'is-resizing';

/** The drag handle of the sidebar ("sidebar") or of the context panel ("panel"). */
export function ResizeHandle({ kind }) {
  const drag = useRef(null);

  const endDrag = () => {
    const current = drag.current;
    if (!current) return;
    drag.current = null;
    document.documentElement.classList.remove(RESIZING_CLASS);
    storePaneWidth(kind, current.width);
  };

  // A handle that disappears mid-drag must not leave the whole window in resize mode.
  useEffect(() => () => {
    if (drag.current) document.documentElement.classList.remove(RESIZING_CLASS);
    drag.current = null;
  }, []);

  const onPointerDown = (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const width = currentPaneWidth(kind);
    drag.current = { startX: event.clientX, startWidth: width, width: clampPaneWidth(kind, width) };
    event.currentTarget.setPointerCapture?.(event.pointerId);
    document.documentElement.classList.add(RESIZING_CLASS);
  };

  const onPointerMove = (event) => {
    const current = drag.current;
    if (!current) return;
    const moved = event.clientX - current.startX;
    // The sidebar grows to the right, the panel (at the right edge) to the left.
    current.width = clampPaneWidth(kind, current.startWidth + (kind === 'panel' ? -moved : moved));
    setPaneWidth(kind, current.width);
  };

  const onDoubleClick = () => {
    setPaneWidth(kind, PANE_SIZES[kind].min);
    storePaneWidth(kind, null);
  };

  return (
    <div
      className={`resize-handle resize-handle-${kind}`}
      role="separator"
      aria-orientation="vertical"
      aria-label={HANDLE_LABELS[kind]}
      title={HANDLE_TITLE}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
      onLostPointerCapture={endDrag}
      onDoubleClick={onDoubleClick}
    />
  );
}
