/**
 * Note ids waiting for work, oldest first. Taking the first one stays cheap however many were
 * taken before: a Set keeps the holes of its deleted entries, so `[first] = set` after thousands
 * of deletions walks all of them every time.
 */
export class WaitingIds {
  #ids;
  #cursor = null;

  constructor(ids = []) {
    this.#ids = new Set(ids);
  }

  get size() {
    return this.#ids.size;
  }

  add(id) {
    this.#ids.add(id);
  }

  has(id) {
    return this.#ids.has(id);
  }

  delete(id) {
    return this.#ids.delete(id);
  }

  clear() {
    this.#ids.clear();
    this.#cursor = null;
  }

  [Symbol.iterator]() {
    return this.#ids.values();
  }

  /** Removes and returns the oldest id, or undefined when none waits. */
  take() {
    if (this.#ids.size === 0) return undefined;
    // A Set's iterator goes on past deleted entries and reaches later additions.
    let next = this.#cursor?.next();
    if (!next || next.done) {
      this.#cursor = this.#ids.values();
      next = this.#cursor.next();
    }
    this.#ids.delete(next.value);
    return next.value;
  }
}
