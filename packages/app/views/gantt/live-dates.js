/**
 * The dates of the bar being dragged, told only to that bar's row: a pointer move re-renders one
 * row, not the thousands of the timeline.
 */
export function createLiveDates() {
  let current = null;
  const listeners = new Map();
  const notify = (cardId) => {
    for (const listener of listeners.get(cardId) ?? []) listener();
  };
  return {
    /** {cardId, start, end} or null. */
    get: () => current,
    /** The live dates of that card, or null when another bar (or none) is dragged. */
    of: (cardId) => (current && current.cardId === cardId ? current : null),
    set(next) {
      const before = current?.cardId;
      current = next;
      if (before !== undefined) notify(before);
      if (next && next.cardId !== before) notify(next.cardId);
    },
    subscribe(cardId, listener) {
      let set = listeners.get(cardId);
      if (!set) listeners.set(cardId, (set = new Set()));
      set.add(listener);
      return () => {
        set.delete(listener);
        if (set.size === 0) listeners.delete(cardId);
      };
    },
  };
}
