// The form in which slash queries, labels and keywords are compared.
const COMBINING_MARKS_RE = /[\u0300-\u036f]/g;

/** Canonical decomposition without combining marks, in lower case: "Étiquette" gives "etiquette". */
export function foldForSlashMatch(text) {
  return String(text).normalize('NFD').replace(COMBINING_MARKS_RE, '').toLowerCase();
}
