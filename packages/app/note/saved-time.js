// The time shown by the note header's saved indicator.
import { isKnownTime } from '../workspace/document/records.js';
import { MISSING_DATE_TEXT } from './note-dates.js';

const TIME_FORMAT = { hour: '2-digit', minute: '2-digit' };

/** A modification time as a local fr-FR hour and minute, such as "14:05"; "—" when it is missing. */
export function formatSavedTime(ms) {
  if (!isKnownTime(ms)) return MISSING_DATE_TEXT;
  return new Date(ms).toLocaleTimeString('fr-FR', TIME_FORMAT);
}
