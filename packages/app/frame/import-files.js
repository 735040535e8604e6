/** Import of dropped or chosen files as notes: which files qualify and what the user is told. */

export const IMPORT_ACCEPT = '.md,.markdown,.txt';
const IMPORTABLE_NAME = /\.(md|markdown|txt)$/i;

/** Whether a file of this name becomes a note. */
export function isImportableName(name) {
  return IMPORTABLE_NAME.test(String(name ?? ''));
}

/** "1 note importée." / "3 notes importées." */
export function importMessage(count) {
  const s = count > 1 ? 's' : '';
  return `${count} note${s} importée${s}.`;
}

/** Whether a drag carries files from outside the page (not a sidebar note or a text). */
export function dragCarriesFiles(dataTransfer) {
  return Array.from(dataTransfer?.types ?? []).includes('Files');
}

/**
 * Imports the Markdown and text files of a list as notes at the root and tells the user how many.
 * Files that cannot be read are named in a second message; the others are imported all the same.
 */
export async function importFiles(files, { importMarkdownFiles, alertDialog }) {
  const list = Array.from(files ?? []).filter((file) => isImportableName(file.name));
  if (list.length === 0) return 0;
  const read = await Promise.allSettled(list.map(async (file) => ({ name: file.name, content: await file.text() })));
  const readable = read.filter((r) => r.status === 'fulfilled').map((r) => r.value);
  const unreadable = list.filter((_, k) => read[k].status === 'rejected').map((file) => file.name);
  const count = readable.length > 0 ? importMarkdownFiles(readable) : 0;
  if (count > 0) alertDialog({ title: 'Import terminé', message: importMessage(count) });
  if (unreadable.length > 0) {
    alertDialog({
      title: 'Fichiers illisibles',
      message: `Ces fichiers n'ont pas pu être lus : ${unreadable.join(', ')}.`,
    });
  }
  return count;
}
