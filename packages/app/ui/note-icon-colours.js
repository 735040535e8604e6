/** Note icon colours in picker order; the first is the picker's default. */
export const NOTE_ICON_COLOURS = Object.freeze([
  { name: 'texte', colour: 'var(--text)' },
  { name: 'gris', colour: 'var(--text-2)' },
  { name: 'cobalt', colour: 'var(--cobalt-500)' },
  { name: 'info', colour: 'var(--info)' },
  { name: 'jaune', colour: '#F2C230' },
  { name: 'orange', colour: '#E8833A' },
  { name: 'rouge', colour: '#E5484D' },
  { name: 'vert', colour: '#3E8E5A' },
  { name: 'turquoise', colour: '#2DD4BF' },
  { name: 'violet', colour: '#9B8CFF' },
]);

export const DEFAULT_NOTE_ICON_COLOUR = NOTE_ICON_COLOURS[0].name;

const COLOUR_BY_NAME = new Map(NOTE_ICON_COLOURS.map(({ name, colour }) => [name, colour]));

/** Whether `name` is one of the note icon colours. */
export function isNoteIconColour(name) {
  return COLOUR_BY_NAME.has(name);
}

/** The CSS colour of a note icon colour name; `var(--text)` for a missing or unknown name. */
export function noteIconColour(name) {
  return COLOUR_BY_NAME.get(name) ?? COLOUR_BY_NAME.get(DEFAULT_NOTE_ICON_COLOUR);
}
