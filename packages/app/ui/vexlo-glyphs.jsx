const VEXLO_GLYPH_SIZE = 18;
// Almond outline from (2.5, 12) to (21.5, 12), apexes at y 5.5 and 18.5.
const EYE_OUTLINE = 'M2.5 12C7.25 3.333 16.75 3.333 21.5 12C16.75 20.667 7.25 20.667 2.5 12Z';

function VexloGlyph({ irisRadius, pupil, ...rest }) {
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      width={VEXLO_GLYPH_SIZE}
      height={VEXLO_GLYPH_SIZE}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.7}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      {...rest}
    >
      <path d={EYE_OUTLINE} />
      <circle cx="12" cy="12" r={irisRadius} />
      {pupil && <circle cx="12" cy="12" r="0.9" fill="currentColor" />}
    </svg>
  );
}

/** The assistant service's eye for the rail button (iris and pupil). */
export function VexloEyeIcon(props) {
  return <VexloGlyph irisRadius={3.2} pupil {...props} />;
}

/** The assistant service's eye for its panel title (iris only). */
export function VexloPanelIcon(props) {
  return <VexloGlyph irisRadius={2.8} pupil={false} {...props} />;
}
