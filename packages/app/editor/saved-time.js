// The time shown by the note header's saved indicator.

const TIME_FORMAT = { hour: '2-digit', minute: '2-digit' };

/** A modification time as a local fr-FR hour and minute, such as "14:05". */
export function formatSavedTime(ms) {
  return new Date(ms).toLocaleTimeString('fr-FR', TIME_FORMAT);
}
