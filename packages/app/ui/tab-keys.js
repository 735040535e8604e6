/**
 * The tab that a key moves to in a row of `count` tabs from the one at `index`: the arrows go to
 * the next or previous tab (round the ends), Home and End to the first and last; null for any
 * other key.
 */
export function tabKeyTarget(key, index, count) {
  if (count === 0) return null;
  switch (key) {
    case 'ArrowRight':
      return (index + 1) % count;
    case 'ArrowLeft':
      return (index - 1 + count) % count;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}
