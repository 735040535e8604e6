/** What dropping a card's attribute chip onto another card writes to that card. */

/** The patch for `updateCard` that applies the attribute to the card, or null when nothing changes. */
export function attributePatch(card, attribute) {
  if (!attribute) return null;
  if (attribute.kind === 'due') return { due: attribute.value };
  if (attribute.kind === 'note') return { noteId: attribute.value };
  if (attribute.kind === 'label') {
    const { color, text } = attribute.label;
    if (card.labels.some((label) => label.color === color && label.text === text)) return null;
    return { labels: [...card.labels, { color, text }] };
  }
  return null;
}
