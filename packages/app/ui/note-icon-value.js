import { noteIconComponent } from './note-icon-catalogue.js';

const LUCIDE_PREFIX = 'lucide:';

/**
 * Reads a note's `icon` value: null when there is none (absent, empty or not
 * text), `{ kind: 'lucide', name, colour, Icon }` for a catalogue value (`Icon`
 * null when the name is not a catalogue row), `{ kind: 'emoji', text }` otherwise.
 */
export function parseNoteIcon(value) {
  if (typeof value !== 'string' || value === '') return null;
  if (!value.startsWith(LUCIDE_PREFIX)) return { kind: 'emoji', text: value };
  const [, name = '', colour] = value.split(':');
  return { kind: 'lucide', name, colour, Icon: noteIconComponent(name) };
}

/** The stored value of a catalogue icon in a colour. */
export function lucideNoteIcon(name, colour) {
  return `${LUCIDE_PREFIX}${name}:${colour}`;
}
