const OUTLINE_INDENT_BASE_PX = 8;
const OUTLINE_INDENT_STEP_PX = 12;

/** The note's headings; a click asks the frame to jump to one. */
export function OutlineSection({ outline, onOutlineClick }) {
  return (
    <section>
      <h2 className="section-title">Plan</h2>
      <nav className="outline" aria-label="Plan de la note">
        {outline.map((heading, index) => (
          <button
            key={`${heading.line}:${heading.text}`}
            type="button"
            className="outline-item"
            title={heading.text}
            style={{ paddingLeft: OUTLINE_INDENT_BASE_PX + (heading.level - 1) * OUTLINE_INDENT_STEP_PX }}
            onClick={() => onOutlineClick(heading, index)}
          >
            {heading.text}
          </button>
        ))}
      </nav>
    </section>
  );
}
