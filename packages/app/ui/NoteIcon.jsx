import { noteIconColour } from './note-icon-colours.js';
import { parseNoteIcon } from './note-icon-value.js';

const EMOJI_SCALE = 0.95;

function classes(...names) {
  return names.filter(Boolean).join(' ');
}

/** Draws a note's icon value at `size` px, or `fallback` when there is none or its name is unknown. */
export function NoteIcon({ icon, size = 16, className = '', fallback = null }) {
  const parsed = parseNoteIcon(icon);
  if (!parsed) return fallback;
  if (parsed.kind === 'lucide') {
    const { Icon } = parsed;
    if (!Icon) return fallback;
    return <Icon width={size} className={classes('note-icon', className)} style={{ color: noteIconColour(parsed.colour) }} />;
  }
  const box = { width: size, height: size, lineHeight: `${size}px`, fontSize: size * EMOJI_SCALE };
  return (
    <span className={classes('note-icon note-icon-emoji', className)} style={box} aria-hidden="true">
      {parsed.text}
    </span>
  );
}
