import { useLayoutEffect } from 'react';

const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[contenteditable="true"]',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

// The open traps. Only the one drawn on top, the last in document order, holds the focus, so two
// stacked modals never fight over it.
const openTraps = [];

function topTrap() {
  return openTraps.filter((box) => box.isConnected).reduce((top, box) =>
    top.compareDocumentPosition(box) & Node.DOCUMENT_POSITION_FOLLOWING ? box : top,
  );
}

function tabStops(box) {
  return [...box.querySelectorAll(FOCUSABLE)].filter(
    (el) => !el.closest('[hidden], [inert]') && (typeof el.checkVisibility !== 'function' || el.checkVisibility()),
  );
}

function focusFirst(box) {
  (tabStops(box)[0] ?? box).focus();
}

/**
 * Keeps the keyboard focus inside the element of `ref` while the calling component is mounted:
 * Tab and Shift+Tab cycle among its focusable elements, and a focus that lands outside is brought back.
 * The element should have a tabIndex of -1 so that a click on its blank parts keeps the focus in it.
 */
export function useFocusTrap(ref) {
  // Installed with the commit, so no focus can slip out before the trap is set.
  useLayoutEffect(() => {
    const box = ref.current;
    if (!box) return undefined;
    openTraps.push(box);
    const holds = () => box.isConnected && topTrap() === box;

    const onKeyDown = (event) => {
      if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey || !holds()) return;
      const stops = tabStops(box);
      const active = document.activeElement;
      const inside = box.contains(active);
      if (stops.length === 0) {
        event.preventDefault();
        box.focus();
        return;
      }
      const first = stops[0];
      const last = stops.at(-1);
      if (event.shiftKey && (!inside || active === first || active === box)) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (!inside || active === last)) {
        event.preventDefault();
        first.focus();
      }
    };
    const onFocusIn = (event) => {
      if (holds() && event.target instanceof Node && !box.contains(event.target)) focusFirst(box);
    };

    document.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('focusin', onFocusIn);
    return () => {
      document.removeEventListener('keydown', onKeyDown, true);
      document.removeEventListener('focusin', onFocusIn);
      const index = openTraps.indexOf(box);
      if (index >= 0) openTraps.splice(index, 1);
    };
  }, [ref]);
}
