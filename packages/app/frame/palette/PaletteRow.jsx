import { useLayoutEffect, useRef } from 'react';

/** One row of the palette; the selected row keeps itself in view with the least scrolling. */
export function PaletteRow({ item, selected, onHover, onChoose }) {
  const ref = useRef(null);
  useLayoutEffect(() => {
    if (selected) ref.current?.scrollIntoView?.({ block: 'nearest' });
  }, [selected]);
  return (
    <button
      ref={ref}
      type="button"
      className={selected ? 'palette-row selected' : 'palette-row'}
      onMouseMove={onHover}
      onClick={onChoose}
    >
      <span className="palette-icon">{item.icon}</span>
      <span className="palette-label">{item.label}</span>
      {item.shortcut && <kbd className="palette-hint">{item.shortcut}</kbd>}
    </button>
  );
}
