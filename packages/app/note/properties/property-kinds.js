// The kinds of property values the panel edits, their icons and the value a new property starts with.
import { CalendarIcon, CheckIcon, HashIcon, ListIcon, TypeIcon } from '../../ui/icons.jsx';

export const PROPERTY_TYPE_ICONS = Object.freeze({
  text: TypeIcon,
  number: HashIcon,
  checkbox: CheckIcon,
  date: CalendarIcon,
  list: ListIcon,
});

/** The types offered for a new property, in the order of the menu. */
export const NEW_PROPERTY_TYPES = Object.freeze([
  ['text', 'Texte'],
  ['number', 'Nombre'],
  ['date', 'Date'],
  ['checkbox', 'Case à cocher'],
  ['list', 'Liste'],
]);

const twoDigits = (n) => String(n).padStart(2, '0');

/** Today as a local date "YYYY-MM-DD". */
export function todayLocalDate(now = new Date()) {
  return `${now.getFullYear()}-${twoDigits(now.getMonth() + 1)}-${twoDigits(now.getDate())}`;
}

/**
 * The value of a new property of a type. A date starts today: an empty one would read back as
 * text and lose its date editor.
 */
export function propertyDefault(type) {
  switch (type) {
    case 'number':
      return 0;
    case 'checkbox':
      return false;
    case 'date':
      return todayLocalDate();
    case 'list':
      return [];
    default:
      return '';
  }
}
