/** The command palette's fuzzy match of a query against a label. */

const WORD_START_BONUS = 6;
const LENGTH_PENALTY = 0.01;
const WORD_SEPARATOR_RE = /[\s\-_/]/;

/**
 * The score of `text` for `query`: 0 unless every query character appears in order; runs of
 * consecutive matches and matches at word starts score more; longer texts score less.
 * Case-blind, accents kept ("réu" finds "Réunion", "reu" does not).
 */
export function fuzzyScore(query, text) {
  const q = String(query ?? '').toLowerCase();
  const t = String(text ?? '').toLowerCase();
  if (q === '') return 1;
  let matched = 0;
  let score = 0;
  let streak = 0;
  for (let i = 0; i < t.length && matched < q.length; i++) {
    if (t[i] === q[matched]) {
      streak += 1;
      score += 1 + 2 * streak;
      if (i === 0 || WORD_SEPARATOR_RE.test(t[i - 1])) score += WORD_START_BONUS;
      matched += 1;
    } else {
      streak = 0;
    }
  }
  return matched < q.length ? 0 : score / (1 + LENGTH_PENALTY * t.length);
}
