// Which names a property may take: those that write a line the block reads back as that property.

const LINE_BREAK_RE = /[\n\r\u2028\u2029]/;
const BAD_START_RE = /^[-#[{]/;
// A raw line of the block that starts like a property line still holds that name.
const RAW_KEY_RE = /^([^\s:-][^:]*):/;

function entryKey(entry) {
  if (entry?.kind === 'prop') return entry.prop.key;
  const match = entry?.kind === 'raw' ? RAW_KEY_RE.exec(entry.line) : null;
  return match ? match[1].trim() : null;
}

/**
 * Why `name` cannot name a property among `entries` (ignoring the entry at `ownIndex`, the one
 * being renamed), as a sentence for the user; null when it can.
 */
export function propertyNameProblem(name, entries, ownIndex = -1) {
  const trimmed = String(name ?? '').trim();
  if (trimmed === '') return 'Le nom de la propriété ne peut pas être vide.';
  if (LINE_BREAK_RE.test(trimmed)) return 'Le nom de la propriété doit tenir sur une ligne.';
  if (trimmed.includes(':')) return 'Le nom de la propriété ne peut pas contenir « : ».';
  if (BAD_START_RE.test(trimmed)) return `Le nom de la propriété ne peut pas commencer par « ${trimmed[0]} ».`;
  if (entries.some((entry, index) => index !== ownIndex && entryKey(entry) === trimmed)) {
    return `Cette note a déjà une propriété « ${trimmed} ».`;
  }
  return null;
}
