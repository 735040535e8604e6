import { ChevronIcon } from '../../../ui/icons.jsx';

/** A section whose title button opens and closes it. */
export function CollapsibleSection({ title, open, onToggle, children }) {
  return (
    <section>
      <button type="button" className="section-title collapsible" aria-expanded={open} onClick={onToggle}>
        <ChevronIcon open={open} />
        {title}
      </button>
      {open && children}
    </section>
  );
}
