/**
 * The one module that reads MiniSearch's internals, for a faster search that gives exactly what
 * the library's `search` gives (its test compares them on a generated workspace): `searchHits`
 * scores a text with the index's default options, adding scores in typed arrays instead of
 * building a result object per matching document, and `bestFirst` pulls the hits in the library's
 * order only as far as the caller reads, instead of sorting them all. The library's arithmetic is
 * replayed step by step, so the scores are equal to the last bit.
 */
/**
 * The documents matching `text` with the index's default search options, each with the score
 * `index.search(text)` gives it, in the library's order before its sort. Read them with
 * `bestFirst`.
 */
export function searchHits(index, text) {
  const options = queryOptions(index);
  if (!fastPathApplies(options)) return librarySearch(index, text);
  const terms = options.tokenize(text).flatMap((term) => options.processTerm(term)).filter((term) => !!term);
  if (terms.length === 0) return new Hits(index, [], new Float64Array(0), false);

  const scratch = Scratch.forSize(index._nextId);
  terms.forEach((term, i) => scoreQueryTerm(index, options, querySpec(options, term, i, terms), scratch));
  const quality = new Set(terms).size;
  const docs = scratch.survivors();
  const scores = new Float64Array(docs.length);
  docs.forEach((doc, i) => {
    scores[i] = scratch.total[doc] * quality;
  });
  return new Hits(index, docs, scores, true);
}

/** The hits as { id, score }, best score first, equal scores in the library's order; lazily. */
export function* bestFirst(hits) {
  const { scores } = hits;
  const heap = Int32Array.from({ length: scores.length }, (_, i) => i);
  // Before: a higher score, or the same score earlier in the library's order (its sort is stable).
  const before = (a, b) => scores[a] > scores[b] || (scores[a] === scores[b] && a < b);
  const siftDown = (start, size) => {
    let i = start;
    for (;;) {
      const left = 2 * i + 1;
      if (left >= size) return;
      const right = left + 1;
      const child = right < size && before(heap[right], heap[left]) ? right : left;
      if (!before(heap[child], heap[i])) return;
      [heap[i], heap[child]] = [heap[child], heap[i]];
      i = child;
    }
  };
  for (let i = (heap.length >> 1) - 1; i >= 0; i -= 1) siftDown(i, heap.length);
  for (let size = heap.length; size > 0; size -= 1) {
    const top = heap[0];
    heap[0] = heap[size - 1];
    siftDown(0, size - 1);
    yield { id: hits.idAt(top), score: scores[top] };
  }
}

class Hits {
  constructor(index, docs, scores, shortIds) {
    this.index = index;
    this.docs = docs;
    this.scores = scores;
    this.shortIds = shortIds;
  }

  get length() {
    return this.docs.length;
  }

  idAt(i) {
    return this.shortIds ? this.index._documentIds.get(this.docs[i]) : this.docs[i];
  }
}

function librarySearch(index, text) {
  const results = index.search(text);
  return new Hits(
    index,
    results.map((r) => r.id),
    Float64Array.from(results, (r) => r.score),
    false,
  );
}

// The options `search` reads when it is given none of its own.
function queryOptions(index) {
  const { tokenize, processTerm, searchOptions } = index._options;
  return { tokenize, processTerm, ...searchOptions };
}

// Other combinations, document boosts and filters are left to the library itself.
function fastPathApplies(options) {
  return String(options.combineWith).toLowerCase() === 'and' && options.boostDocument == null && options.filter == null;
}

function querySpec(options, term, i, terms) {
  const fuzzy = typeof options.fuzzy === 'function' ? options.fuzzy(term, i, terms) : options.fuzzy || false;
  const prefix = typeof options.prefix === 'function' ? options.prefix(term, i, terms) : options.prefix === true;
  const termBoost = typeof options.boostTerm === 'function' ? options.boostTerm(term, i, terms) : 1;
  return { term, fuzzy, prefix, termBoost };
}

const DEFAULT_WEIGHTS = { fuzzy: 0.45, prefix: 0.375 };

// One query term: its exact matches, then its prefix matches, then its near spellings.
function scoreQueryTerm(index, options, query, scratch) {
  const boosts = (options.fields || index._options.fields).reduce(
    (all, field) => ({ ...all, [field]: (Object.hasOwn(options.boost ?? {}, field) && options.boost[field]) || 1 }),
    {},
  );
  const { fuzzy: fuzzyWeight, prefix: prefixWeight } = { ...DEFAULT_WEIGHTS, ...options.weights };
  const score = (derived, weight, data) => scoreTerm(index, derived, weight * query.termBoost, data, boosts, options.bm25, scratch);

  scratch.startTerm();
  score(query.term, 1, index._index.get(query.term));
  let near = null;
  if (query.fuzzy) {
    const fuzzy = query.fuzzy === true ? 0.2 : query.fuzzy;
    const maxDistance = fuzzy < 1 ? Math.min(options.maxFuzzy, Math.round(query.term.length * fuzzy)) : fuzzy;
    if (maxDistance) near = index._index.fuzzyGet(query.term, maxDistance);
  }
  if (query.prefix) {
    for (const [term, data] of index._index.atPrefix(query.term)) {
      const distance = term.length - query.term.length;
      if (!distance) continue;
      near?.delete(term);
      score(term, (prefixWeight * term.length) / (term.length + 0.3 * distance), data);
    }
  }
  if (near) {
    for (const term of near.keys()) {
      const [data, distance] = near.get(term);
      if (!distance) continue;
      score(term, (fuzzyWeight * term.length) / (term.length + distance), data);
    }
  }
  scratch.endTerm();
}

function scoreTerm(index, derivedTerm, weight, termData, boosts, bm25, scratch) {
  if (termData == null) return;
  const { k, b, d } = bm25;
  const documentCount = index._documentCount;
  const { alive, lengths } = documentTable(index);
  for (const field of Object.keys(boosts)) {
    const fieldId = index._fieldIds[field];
    const docs = termData.get(fieldId);
    if (docs == null) continue;
    const fieldWeight = weight * boosts[field];
    const averageLength = index._avgFieldLength[fieldId];
    const fieldLengths = lengths[fieldId];
    let matching = docs.size;
    let idf = Math.log(1 + (documentCount - matching + 0.5) / (matching + 0.5));
    docs.forEach((frequency, doc) => {
      if (alive[doc] === 0) {
        // The library drops a discarded document's entry when a search meets it, and scores the
        // rest of the list with one document fewer: the same here, so that the index stays alike.
        index.removeTerm(fieldId, doc, derivedTerm);
        matching -= 1;
        idf = Math.log(1 + (documentCount - matching + 0.5) / (matching + 0.5));
        return;
      }
      const length = fieldLengths[doc];
      const raw = idf * (d + (frequency * (k + 1)) / (frequency + k * (1 - b + (b * length) / averageLength)));
      scratch.add(doc, fieldWeight * raw);
    });
  }
}

// Per document id: whether it is live, and its length in each field. Kept while the index holds
// the same documents: any addition moves the next id, any removal lowers the count.
const tables = new WeakMap();

function documentTable(index) {
  const key = { ids: index._documentIds, next: index._nextId, count: index._documentCount };
  const cached = tables.get(index);
  if (cached && cached.ids === key.ids && cached.next === key.next && cached.count === key.count) return cached;
  const alive = new Uint8Array(key.next);
  const lengths = index._options.fields.map(() => new Float64Array(key.next));
  for (const doc of index._documentIds.keys()) alive[doc] = 1;
  index._fieldLength.forEach((fieldLengths, doc) => {
    lengths.forEach((column, fieldId) => {
      column[doc] = fieldLengths[fieldId];
    });
  });
  const table = { ...key, alive, lengths };
  tables.set(index, table);
  return table;
}

// Scores per document id in typed arrays: the current query term's, and the running total over
// the terms so far of the documents that matched every one of them. The arrays are kept from one
// search to the next: a mark of the term that last touched an entry tells stale entries apart.
const MAX_MARK = 2 ** 31 - 1;

class Scratch {
  static shared = null;

  static forSize(size) {
    const kept = Scratch.shared;
    if (kept && kept.term.length >= size && kept.mark < MAX_MARK - 1_000_000) {
      kept.begin();
      return kept;
    }
    Scratch.shared = new Scratch(Math.max(size, Math.ceil((kept?.term.length ?? 0) * 1.5)));
    return Scratch.shared;
  }

  constructor(size) {
    this.term = new Float64Array(size);
    this.total = new Float64Array(size);
    this.seenInTerm = new Int32Array(size);
    this.matchedTerms = new Int32Array(size);
    this.mark = 0;
    this.begin();
  }

  begin() {
    this.firstMark = this.mark + 1;
    this.touched = [];
  }

  startTerm() {
    this.mark += 1;
    this.touched = [];
  }

  add(doc, score) {
    if (this.seenInTerm[doc] === this.mark) {
      this.term[doc] += score;
    } else {
      this.seenInTerm[doc] = this.mark;
      this.term[doc] = score;
      this.touched.push(doc);
    }
  }

  // Totals add term after term, in the order the library adds them.
  endTerm() {
    const first = this.mark === this.firstMark;
    for (const doc of this.touched) {
      if (first) this.total[doc] = this.term[doc];
      else if (this.matchedTerms[doc] === this.mark - 1) this.total[doc] = this.total[doc] + this.term[doc];
      else continue;
      this.matchedTerms[doc] = this.mark;
    }
  }

  // Every term's matches, in the order the last term met them.
  survivors() {
    return this.touched.filter((doc) => this.matchedTerms[doc] === this.mark);
  }
}
