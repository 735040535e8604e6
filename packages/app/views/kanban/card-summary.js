/** What a card shows besides its fields, worked out once per plain copy of the card. */
import { plainExcerpt } from '../../workspace/search/excerpt.js';
import { checklistProgress } from './subtasks.js';

const SNIPPET_LENGTH = 120;

// Plain copies are frozen and kept while the card is unchanged: the board drawn again (a drop, a
// label typed, the view shown again) reads each unchanged card's description only once.
const summaries = new WeakMap();

/** The card's sub-task progress, and its description's excerpt when it holds no sub-task (else ''). */
export function cardSummary(card) {
  let summary = summaries.get(card);
  if (!summary) {
    const progress = checklistProgress(card.content);
    const snippet = card.content.trim() !== '' && progress.total === 0 ? plainExcerpt(card.content, SNIPPET_LENGTH) : '';
    summary = Object.freeze({ progress, snippet });
    summaries.set(card, summary);
  }
  return summary;
}
