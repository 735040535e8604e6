/**
 * The search of notes that the index does not hold yet, by reading their texts: it finds the
 * notes that the index would find (every query term matched exactly, as a prefix or within the
 * fuzzy distance, in the same fields, words split and lower-cased alike) and scores them with the
 * index's formula (field boosts, the lower weight of prefix and near matches, BM25). Only the
 * statistics differ: how many notes hold a word is counted among the scanned notes and scaled to
 * the whole workspace, and every field counts as being of average length.
 */
import MiniSearch from 'minisearch';
import { bestFirst } from './search-index-adapter.js';
import { isSeparatorUnit, separatorAt } from './word-separators.js';

// The library's defaults, which the index's options leave in place.
const DEFAULT_WEIGHTS = { fuzzy: 0.45, prefix: 0.375 };
const DEFAULT_MAX_FUZZY = 6;
const BM25 = { k: 1.2, d: 0.5 };
// Matching documents scored in one step of `ranking`: about a millisecond's work.
const SCORED_PER_STEP = 1000;

// Levenshtein distance between `word` and text[start, end), or max + 1 once it surely exceeds max.
function boundedDistance(word, text, start, end, max, rows) {
  const n = word.length;
  const m = end - start;
  if (Math.abs(n - m) > max) return max + 1;
  let previous = rows[0];
  let current = rows[1];
  for (let j = 0; j <= n; j += 1) previous[j] = j;
  for (let i = 1; i <= m; i += 1) {
    const c = text.charCodeAt(start + i - 1);
    current[0] = i;
    let best = i;
    for (let j = 1; j <= n; j += 1) {
      const cost = word.charCodeAt(j - 1) === c ? 0 : 1;
      const value = Math.min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost);
      current[j] = value;
      if (value < best) best = value;
    }
    if (best > max) return max + 1;
    [previous, current] = [current, previous];
  }
  return previous[n];
}

// The query as the index reads it: its terms, each with its prefix flag and fuzzy distance.
function queryTerms(text, options) {
  const { searchOptions } = options;
  const tokenize = searchOptions.tokenize ?? options.tokenize ?? MiniSearch.getDefault('tokenize');
  const processTerm = searchOptions.processTerm ?? options.processTerm ?? MiniSearch.getDefault('processTerm');
  const { fuzzy, prefix, maxFuzzy = DEFAULT_MAX_FUZZY } = searchOptions;
  const terms = tokenize(text).flatMap((term) => processTerm(term)).filter((term) => !!term);
  return terms.map((term, i) => {
    const f = typeof fuzzy === 'function' ? fuzzy(term, i, terms) : fuzzy || false;
    const ratio = f === true ? 0.2 : f;
    const distance = !ratio ? 0 : ratio < 1 ? Math.min(maxFuzzy, Math.round(term.length * ratio)) : ratio;
    const pieces = termPieces(term, distance);
    return { term, prefix: typeof prefix === 'function' ? prefix(term, i, terms) : prefix === true, distance, pieces, needles: distance === 0 ? [term] : pieces };
  });
}

// The weight of the word text[start, end) for a query term, 0 when it does not match.
function matchWeight(query, text, start, end, weights, rows) {
  const { term } = query;
  const length = end - start;
  if (length >= term.length && text.startsWith(term, start)) {
    if (length === term.length) return 1;
    if (query.prefix) return (weights.prefix * length) / (length + 0.3 * (length - term.length));
  }
  if (query.distance === 0) return 0;
  const distance = boundedDistance(term, text, start, end, query.distance, rows);
  if (distance === 0 || distance > query.distance) return 0;
  return (weights.fuzzy * length) / (length + distance);
}

// Whether the code unit at `i` ends a separator, so that a word may begin after it.
function separatorBefore(text, i) {
  const c = text.charCodeAt(i - 1);
  if (c >= 0xdc00 && c <= 0xdfff && i > 1) return separatorAt(text, i - 2) === 2;
  return isSeparatorUnit(c);
}

// The start of the word around text[i], or -1 when it begins more than `longest` units before.
function wordStart(text, i, longest) {
  let start = i;
  while (start > 0 && !separatorBefore(text, start)) {
    start -= 1;
    if (i - start > longest) return -1;
  }
  return start;
}

function wordEnd(text, i) {
  let end = i;
  while (end < text.length && separatorAt(text, end) === 0) end += 1;
  return end;
}

// The pieces of a term of which a word within `distance` edits holds at least one unchanged:
// the term cut into distance + 1 parts, each once.
function termPieces(term, distance) {
  if (distance === 0) return [];
  const count = Math.min(distance + 1, term.length);
  const pieces = Array.from({ length: count }, (_, k) => term.slice(Math.floor((k * term.length) / count), Math.floor(((k + 1) * term.length) / count)));
  return [...new Set(pieces)];
}

function tally(found, word, weight) {
  const entry = found.get(word);
  if (entry) entry.count += 1;
  else found.set(word, { weight, count: 1 });
}

// The words of one field that match a query term: word -> { weight, count }, or null. Only the
// words around occurrences of the term (exact and prefix matches) or, for near spellings, of its
// pieces are read; the first piece begins the term, so its occurrences cover the term's.
function fieldMatches(text, query, weights, rows) {
  const { term, distance, pieces, needles } = query;
  const longest = term.length + distance;
  let found = null;
  let seen = null;
  for (const needle of needles) {
    let after = 0;
    for (let at = text.indexOf(needle); at !== -1; at = text.indexOf(needle, at + 1)) {
      if (at < after) continue;
      const end = wordEnd(text, at + needle.length);
      after = end;
      const starts = at === 0 || separatorBefore(text, at);
      if (starts && text.startsWith(term, at)) {
        // Found once, from the first needle.
        if (needle === pieces[0] || distance === 0) {
          const weight = matchWeight(query, text, at, end, weights, rows);
          // The word that is the term itself is not copied out of the text.
          if (weight > 0) tally((found ??= new Map()), end - at === term.length ? term : text.slice(at, end), weight);
        }
        continue;
      }
      if (distance === 0) continue;
      const start = starts ? at : wordStart(text, at, longest);
      if (start === -1 || end - start > longest || end - start < term.length - distance || text.startsWith(term, start)) continue;
      seen ??= new Set();
      if (seen.has(start)) continue;
      seen.add(start);
      const weight = matchWeight(query, text, start, end, weights, rows);
      if (weight > 0) tally((found ??= new Map()), text.slice(start, end), weight);
    }
  }
  return found;
}

// The words of field `f` that match any query term, each once: a single term's matches hold each
// word once already, several terms' may share words.
function fieldWords(found, f, fieldCount) {
  if (found.length === fieldCount) return found[f]?.keys() ?? [];
  const words = new Set();
  for (let i = f; i < found.length; i += fieldCount) found[i]?.forEach((_, word) => words.add(word));
  return words;
}

/**
 * A document's fields as the scan reads them: each field's text as the index would tokenize it,
 * lower-cased. `document` is the index's document; `options` are the index's options.
 */
export function scanDocument(document, options) {
  const stringify = options.stringifyField ?? MiniSearch.getDefault('stringifyField');
  return options.fields.map((field) => {
    const value = document[field];
    return value == null ? '' : stringify(value, field).toLowerCase();
  });
}

/**
 * A search by reading documents, one after the other: `read` each document ({ id, fields } from
 * `scanDocument`), then `hits` gives those that the index built with `options` would find for
 * `text`, as { id, score }, best score first. `documentCount` is the number of documents that the
 * whole index will hold.
 */
export class TextScan {
  #queries;
  #weights;
  #boosts;
  #rows;
  #matched = [];
  #read = 0;
  // Per field: word -> how many of the matching documents read hold it.
  #holding;

  constructor(text, options) {
    this.#queries = queryTerms(text, options);
    this.#weights = { ...DEFAULT_WEIGHTS, ...options.searchOptions.weights };
    this.#boosts = options.fields.map((field) => options.searchOptions.boost?.[field] || 1);
    const longest = Math.max(0, ...this.#queries.map((q) => q.term.length)) + 1;
    this.#rows = [new Int32Array(longest), new Int32Array(longest)];
    this.#holding = options.fields.map(() => new Map());
  }

  read(document) {
    this.#read += 1;
    const queries = this.#queries;
    const { fields } = document;
    if (queries.length === 0) return;
    // Every query term must match a field of the document.
    const found = [];
    for (const query of queries) {
      let any = false;
      for (const text of fields) {
        const matches = fieldMatches(text, query, this.#weights, this.#rows);
        found.push(matches);
        any ||= matches !== null;
      }
      if (!any) return;
    }
    this.#matched.push({ id: document.id, found });
    // Counted as each document is read, so that `hits` only adds up scores.
    const fieldCount = fields.length;
    for (let f = 0; f < fieldCount; f += 1) {
      const holding = this.#holding[f];
      for (const word of fieldWords(found, f, fieldCount)) holding.set(word, (holding.get(word) ?? 0) + 1);
    }
  }

  hits(documentCount) {
    const ranking = this.ranking(documentCount);
    while (ranking.step());
    return [...ranking.best()];
  }

  /**
   * `hits` in short parts, for a caller that yields between them: each `step()` scores the next
   * SCORED_PER_STEP matching documents and tells whether some remain; `best()` then gives the
   * hits in the order of `hits`, only as far as the caller reads.
   */
  ranking(documentCount) {
    const matched = this.#matched;
    // How many documents hold each word in each field: those read, scaled to the whole index.
    // `found` holds, query term after query term, the matches of each field.
    const fieldCount = this.#boosts.length;
    const holding = this.#holding;
    const total = Math.max(documentCount, this.#read);
    const scale = total / this.#read;
    // Each word's weight is worked out once, however many documents hold it.
    const known = holding.map(() => new Map());
    const inverse = (f, word) => {
      let value = known[f].get(word);
      if (value === undefined) {
        const matching = Math.min(total, holding[f].get(word) * scale);
        value = Math.log(1 + (total - matching + 0.5) / (matching + 0.5));
        known[f].set(word, value);
      }
      return value;
    };
    const boosts = this.#boosts;
    const unique = new Set(this.#queries.map((q) => q.term)).size;
    const scores = new Float64Array(matched.length);
    let h = 0;
    return {
      step() {
        for (const last = Math.min(matched.length, h + SCORED_PER_STEP); h < last; h += 1) {
          const { found } = matched[h];
          let score = 0;
          for (let i = 0; i < found.length; i += 1) {
            if (found[i] === null) continue;
            const f = i % fieldCount;
            for (const [word, { weight, count }] of found[i]) {
              score += weight * boosts[f] * inverse(f, word) * (BM25.d + (count * (BM25.k + 1)) / (count + BM25.k));
            }
          }
          scores[h] = score * unique;
        }
        return h < matched.length;
      },
      // Best score first, equal scores in the order read.
      best: () => bestFirst({ scores, idAt: (i) => matched[i].id }),
    };
  }
}

/** The hits of a `TextScan` of `documents`, best score first. */
export function scanSearch(documents, text, options, documentCount) {
  const scan = new TextScan(text, options);
  for (const document of documents) scan.read(document);
  return scan.hits(documentCount);
}
