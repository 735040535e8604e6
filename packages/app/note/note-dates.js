// The creation and modification dates shown about a note.
import { isKnownTime } from '../workspace/document/records.js';

/** What stands for a date that a note does not have (missing, or no date at all). */
export const MISSING_DATE_TEXT = '—';

const DATE_FORMAT = new Intl.DateTimeFormat('fr-FR', { day: 'numeric', month: 'short', year: 'numeric' });

/** A time as a fr-FR date with a short month, such as "5 mars 2025"; "—" when it is missing. */
export function formatNoteDate(ms) {
  return isKnownTime(ms) ? DATE_FORMAT.format(ms) : MISSING_DATE_TEXT;
}
