import { PaletteRow } from './PaletteRow.jsx';

/** The palette's rows under its field, or the hint that nothing matches. */
export function PaletteList({ items, selected, onSelect, onChoose }) {
  return (
    <div className="palette-list">
      {items.length === 0 ? (
        <p className="empty-hint">Aucun résultat.</p>
      ) : (
        items.map((item, index) => (
          <PaletteRow
            key={item.key}
            item={item}
            selected={index === selected}
            onHover={() => index !== selected && onSelect(index)}
            onChoose={() => onChoose(item)}
          />
        ))
      )}
    </div>
  );
}
