// The floating button that opens the writing assistant: dragged to another place, put back by a
// double click. A click opens the panel only once a double click can no longer follow, since the
// panel would cover the button before the second click.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { keyLabel } from '../../platform/key-labels.js';
import { SparklesIcon } from '../../ui/icons.jsx';
import {
  BUBBLE_DRAG_THRESHOLD,
  clampBubblePosition,
  DEFAULT_BUBBLE_POSITION,
  forgetBubblePosition,
  loadBubblePosition,
  storeBubblePosition,
} from './bubble-position.js';

/** How long a click waits for a second one before it opens the panel. */
export const BUBBLE_DOUBLE_CLICK_MS = 400;

/** The floating assistant button over the note column; `onOpen` opens the panel. */
export function AiBubble({ onOpen }) {
  const ref = useRef(null);
  const [position, setPosition] = useState(loadBubblePosition);
  const [dragging, setDragging] = useState(false);
  const shown = useRef(position);
  shown.current = position;
  const press = useRef(null);
  const swallowClick = useRef(false);
  const openTimer = useRef(null);

  const cancelOpen = () => {
    clearTimeout(openTimer.current);
    openTimer.current = null;
  };

  const reclamp = useCallback(() => {
    setPosition((current) => {
      const next = clampBubblePosition(current, ref.current?.offsetParent);
      return next.right === current.right && next.bottom === current.bottom ? current : next;
    });
  }, []);

  useLayoutEffect(() => {
    reclamp();
    window.addEventListener('resize', reclamp);
    return () => window.removeEventListener('resize', reclamp);
  }, [reclamp]);

  useEffect(() => cancelOpen, []);

  const onPointerDown = (event) => {
    if (event.button !== 0) return;
    swallowClick.current = false;
    press.current = { x: event.clientX, y: event.clientY, start: shown.current, moved: false };
    event.currentTarget.setPointerCapture?.(event.pointerId);
  };

  const onPointerMove = (event) => {
    const drag = press.current;
    if (!drag) return;
    const dx = event.clientX - drag.x;
    const dy = event.clientY - drag.y;
    if (!drag.moved && Math.hypot(dx, dy) < BUBBLE_DRAG_THRESHOLD) return;
    if (!drag.moved) {
      drag.moved = true;
      setDragging(true);
    }
    setPosition(clampBubblePosition({ right: drag.start.right - dx, bottom: drag.start.bottom - dy }, ref.current?.offsetParent));
  };

  const onPointerEnd = () => {
    const drag = press.current;
    press.current = null;
    if (!drag?.moved) return;
    setDragging(false);
    swallowClick.current = true;
    storeBubblePosition(shown.current);
  };

  const onClick = (event) => {
    if (swallowClick.current) {
      swallowClick.current = false;
      return;
    }
    cancelOpen();
    // The keyboard's click cannot become a double click.
    if (event.detail === 0) onOpen?.();
    else if (event.detail === 1) openTimer.current = setTimeout(() => onOpen?.(), BUBBLE_DOUBLE_CLICK_MS);
  };

  const onDoubleClick = () => {
    cancelOpen();
    setPosition(DEFAULT_BUBBLE_POSITION);
    forgetBubblePosition();
  };

  return (
    <button
      ref={ref}
      type="button"
      className={dragging ? 'ai-bubble is-dragging' : 'ai-bubble'}
      style={{ right: `${position.right}px`, bottom: `${position.bottom}px` }}
      title={`Assistant IA (${keyLabel('⌘J')}) — glisser pour déplacer, double-clic pour replacer`}
      aria-label="Ouvrir l'assistant IA"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
      onClick={onClick}
      onDoubleClick={onDoubleClick}
    >
      <SparklesIcon width={20} />
    </button>
  );
}
