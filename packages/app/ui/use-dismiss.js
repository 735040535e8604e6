import { useEffect, useRef } from 'react';

/**
 * Calls `onDismiss` on a press outside the element of `ref` and on Escape,
 * while the calling component is mounted. The press is caught in the capture
 * phase, so the pressed element still gets it.
 */
export function useDismiss(ref, onDismiss) {
  const dismiss = useRef(onDismiss);
  dismiss.current = onDismiss;
  useEffect(() => {
    const onPointerDown = (event) => {
      if (ref.current && !ref.current.contains(event.target)) dismiss.current?.();
    };
    const onKeyDown = (event) => {
      if (event.key === 'Escape') dismiss.current?.();
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('pointerdown', onPointerDown, true);
      document.removeEventListener('keydown', onKeyDown);
    };
  }, [ref]);
}
