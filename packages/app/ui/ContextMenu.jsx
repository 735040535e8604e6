import { useLayoutEffect, useRef, useState } from 'react';
import { useDismiss } from './use-dismiss.js';
import { useMenuKeys } from './use-menu-keys.js';
import { createPortal } from 'react-dom';

/** Space kept between a moved menu and the window's edge, in px. */
export const MENU_EDGE_MARGIN = 8;

/** Where a menu of the given size opened at (x, y) goes so that it stays inside the window. */
export function fitMenuPosition({ x, y, width, height, viewportWidth, viewportHeight }) {
  const left = x + width > viewportWidth ? Math.max(MENU_EDGE_MARGIN, viewportWidth - width - MENU_EDGE_MARGIN) : x;
  const top = y + height > viewportHeight ? Math.max(MENU_EDGE_MARGIN, viewportHeight - height - MENU_EDGE_MARGIN) : y;
  return { left, top };
}

/**
 * A floating menu at the pointer, used from the keyboard as a menu is; onClose is called whenever
 * it should disappear.
 */
export function ContextMenu({ items, x, y, onClose }) {
  const menuRef = useRef(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  const [fitted, setFitted] = useState(null);

  useLayoutEffect(() => {
    const rect = menuRef.current.getBoundingClientRect();
    setFitted({
      x,
      y,
      ...fitMenuPosition({
        x,
        y,
        width: rect.width,
        height: rect.height,
        viewportWidth: window.innerWidth,
        viewportHeight: window.innerHeight,
      }),
    });
  }, [x, y]);

  // Caught in the capture phase: the menu closes before the pressed element handles the press.
  useDismiss(menuRef, onClose);
  const { onKeyDown, returnFocus } = useMenuKeys(menuRef, onClose);

  const placed = fitted && fitted.x === x && fitted.y === y ? fitted : { left: x, top: y };

  return createPortal(
    <div ref={menuRef} className="menu" role="menu" tabIndex={-1} style={{ left: placed.left, top: placed.top }} onKeyDown={onKeyDown}>
      {items.map((item, index) =>
        item.separator ? (
          <div key={index} className="menu-sep" role="separator" />
        ) : (
          <button
            key={index}
            type="button"
            className={item.danger ? 'menu-item danger' : 'menu-item'}
            role="menuitem"
            disabled={item.disabled}
            title={item.title}
            onClick={() => {
              returnFocus();
              onCloseRef.current();
              item.onClick?.();
            }}
          >
            {item.icon ? <span className="menu-icon">{item.icon}</span> : null}
            {item.label}
          </button>
        ),
      )}
    </div>,
    document.body,
  );
}
