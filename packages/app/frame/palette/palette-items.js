import { createElement } from 'react';
import { fuzzyScore } from './fuzzy-score.js';
import { noteRecencyWeight, rankPaletteItems } from './palette-ranking.js';
import { FileTextIcon } from '../../ui/icons.jsx';

/**
 * The palette's rows for a query: one per non-archived note (scored on its title, weighted by
 * recency for the empty query), then one per command (scored on its label and a space), best
 * first, at most 14.
 */
export function paletteItems(query, notes, commands, onOpenNote, now = Date.now()) {
  const noteItems = notes
    .filter((note) => !note.archived)
    .map((note) => ({
      key: `note:${note.id}`,
      label: note.title || 'Sans titre',
      icon: createElement(FileTextIcon),
      run: () => onOpenNote(note.id),
      score: fuzzyScore(query, note.title) * noteRecencyWeight(query, note.updatedAt, now),
    }));
  const commandItems = commands.map((command) => ({
    key: `cmd:${command.id}`,
    label: command.label,
    icon: command.icon,
    shortcut: command.shortcut,
    run: command.run,
    score: fuzzyScore(query, `${command.label} `),
  }));
  return rankPaletteItems([...noteItems, ...commandItems]);
}
