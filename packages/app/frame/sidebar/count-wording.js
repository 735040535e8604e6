/** The sidebar's counted phrases: result headings, deletion questions and the selection count. */

const counted = (n, word) => `${n} ${word}${n > 1 ? 's' : ''}`;

/** "0 résultat", "1 résultat", "2 résultats". */
export function resultsHeading(count) {
  return counted(count, 'résultat');
}

/** The parts of a folder deletion: "1 sous-dossier · 3 notes", "0 note". */
export function folderContentParts(subfolders, notes) {
  const parts = [];
  if (subfolders > 0) parts.push(counted(subfolders, 'sous-dossier'));
  parts.push(counted(notes, 'note'));
  return parts.join(' · ');
}

/** The parts naming folders and notes, each only when not 0, joined by `joiner`. */
export function folderAndNoteParts(folders, notes, joiner) {
  const parts = [];
  if (folders > 0) parts.push(counted(folders, 'dossier'));
  if (notes > 0) parts.push(counted(notes, 'note'));
  return parts.join(joiner);
}

/** The selection bar's count, for instance "1 dossier · 2 notes sélectionnés". */
export function selectionCountLabel(folders, notes) {
  return `${folderAndNoteParts(folders, notes, ' · ')} sélectionné${folders + notes > 1 ? 's' : ''}`;
}
