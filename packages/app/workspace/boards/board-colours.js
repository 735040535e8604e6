/**
 * The colour names that board columns and card labels use. Only a name is ever stored; the page
 * turns it into a colour through `boardColour`, so a stored string never reaches a style as is.
 */

/** The colour names and their colours, the empty name (no colour) first. */
export const BOARD_COLOURS = Object.freeze([
  Object.freeze({ name: '', colour: 'transparent' }),
  Object.freeze({ name: 'gris', colour: '#8a92a3' }),
  Object.freeze({ name: 'bleu', colour: '#4c8cff' }),
  Object.freeze({ name: 'violet', colour: '#9b8cff' }),
  Object.freeze({ name: 'vert', colour: '#3e8e5a' }),
  Object.freeze({ name: 'jaune', colour: '#d9a441' }),
  Object.freeze({ name: 'rouge', colour: '#e0637c' }),
  Object.freeze({ name: 'cyan', colour: '#62c3d6' }),
]);

/** The names of the table without the empty one, in table order: the label colours. */
export const BOARD_COLOUR_NAMES = Object.freeze(BOARD_COLOURS.filter((entry) => entry.name !== '').map((entry) => entry.name));

const NO_COLOUR = 'transparent';

/** Whether a value is one of the table's names, the empty one included. */
export function isBoardColourName(value) {
  return typeof value === 'string' && BOARD_COLOURS.some((entry) => entry.name === value);
}

/** A stored colour as a name of the table; anything else reads as no colour. */
export function readColourName(value) {
  return isBoardColourName(value) ? value : '';
}

/** The CSS colour of a name; the fallback for no colour or a name not in the table. */
export function boardColour(name, fallback = 'var(--accent)') {
  const entry = BOARD_COLOURS.find((candidate) => candidate.name === name);
  return entry && entry.colour !== NO_COLOUR ? entry.colour : fallback;
}
