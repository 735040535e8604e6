import { useCallback, useEffect, useRef } from 'react';

const ITEM_SELECTOR = '[role="menuitem"]:not(:disabled):not([aria-disabled="true"])';

/**
 * The item that a navigation key moves to from `current`, or undefined for any other key. With
 * `across` (items laid out in rows) the left and right arrows move too.
 */
export function nextMenuItem(items, current, key, { across = false } = {}) {
  if (items.length === 0) return undefined;
  const at = items.indexOf(current);
  switch (key) {
    case 'ArrowRight':
      if (!across) return undefined;
    // falls through
    case 'ArrowDown':
      return items[(at + 1) % items.length];
    case 'ArrowLeft':
      if (!across) return undefined;
    // falls through
    case 'ArrowUp':
      return items[at <= 0 ? items.length - 1 : at - 1];
    case 'Home':
      return items[0];
    case 'End':
      return items[items.length - 1];
    default:
      return undefined;
  }
}

/**
 * The keyboard of a menu whose element is `ref`: on mount the focus moves to its first enabled
 * item; the arrows, Home and End move between enabled items; Escape closes it and Tab leaves it,
 * both giving the focus back to where it was when the menu opened. Enter and Space are the
 * items' own (they are buttons). Returns `{ onKeyDown, returnFocus }`: the handler for the menu
 * element, and the call that gives the focus back before an item runs. `across`: the items are
 * laid out in rows, so the left and right arrows move as well.
 */
export function useMenuKeys(ref, onClose, { across = false } = {}) {
  const opener = useRef(null);
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    const active = document.activeElement;
    opener.current = active && active !== document.body ? active : null;
    const menu = ref.current;
    const first = menu?.querySelector(ITEM_SELECTOR);
    (first ?? menu)?.focus({ preventScroll: true });
  }, [ref]);

  const returnFocus = useCallback(() => {
    const target = opener.current;
    if (target?.isConnected && ref.current?.contains(document.activeElement)) target.focus({ preventScroll: true });
  }, [ref]);

  const onKeyDown = useCallback(
    (event) => {
      if (event.key === 'Escape' || event.key === 'Tab') {
        if (event.key === 'Escape') {
          event.preventDefault();
          event.stopPropagation();
        }
        returnFocus();
        close.current();
        return;
      }
      const items = [...ref.current.querySelectorAll(ITEM_SELECTOR)];
      const next = nextMenuItem(items, document.activeElement, event.key, { across });
      if (!next) return;
      event.preventDefault();
      next.focus({ preventScroll: true });
    },
    [ref, returnFocus, across],
  );

  return { onKeyDown, returnFocus };
}
