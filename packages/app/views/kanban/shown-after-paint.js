/**
 * A value shown one frame late: the frame that shows a change itself (a card dropped in its new
 * column) is painted first, and what only sums it up (the indicator strip) follows in the next.
 */
import { useEffect, useRef, useState } from 'react';
import { afterNextPaint } from '../../platform/after-next-paint.js';

/** `value` as it is at the first render, then each change of it once the frame after it is painted. */
export function useShownAfterPaint(value) {
  const [shown, setShown] = useState(value);
  const latest = useRef(value);
  latest.current = value;
  const cancel = useRef(null);
  useEffect(() => {
    if (shown === value || cancel.current) return;
    cancel.current = afterNextPaint(() => {
      cancel.current = null;
      setShown(latest.current);
    });
  });
  useEffect(
    () => () => {
      cancel.current?.();
      cancel.current = null;
    },
    [],
  );
  return shown;
}
