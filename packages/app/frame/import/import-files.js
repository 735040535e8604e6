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

/** Files from which an import shows its progress while the files are read. */
export const IMPORT_PROGRESS_FROM = 100;

const frenchNumber = new Intl.NumberFormat('fr-FR');

/** "Import… 1 200 / 10 000": how many of the files have been read. */
export function importProgressText(done, total) {
  return `Import… ${frenchNumber.format(done)} / ${frenchNumber.format(total)}`;
}

/** How many files are read at a time: starting thousands of reads at once holds the page for seconds. */
export const IMPORT_READS_AT_ONCE = 32;

// The notes are created a part of the files at a time, so that no one document update (its
// encoding, its local write and its sync message) holds the page long.
export const IMPORT_PART_FILES = 500;
export const IMPORT_PART_CHARACTERS = 1_000_000;

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

// The files in consecutive parts of at most so many files and characters (one file at least).
function importParts(files) {
  const parts = [];
  let part = [];
  let characters = 0;
  for (const file of files) {
    const length = String(file.content ?? '').length;
    if (part.length > 0 && (part.length === IMPORT_PART_FILES || characters + length > IMPORT_PART_CHARACTERS)) {
      parts.push(part);
      part = [];
      characters = 0;
    }
    part.push(file);
    characters += length;
  }
  if (part.length > 0) parts.push(part);
  return parts;
}

/**
 * Imports the Markdown and text files of a list as notes at the root and tells the user how many.
 * Files that cannot be read are named in a second message; the others are imported all the same.
 * At most `IMPORT_READS_AT_ONCE` files are being read at a time, each finished read starting the
 * next; the notes are created in order, one transaction per part of the files, yielding to the
 * page between parts. With many files, `progress` ({ show(done, total), whenShown(), hide() })
 * follows the reading.
 */
export async function importFiles(files, { importMarkdownFiles, alertDialog, progress = null }) {
  const list = Array.from(files ?? []).filter((file) => isImportableName(file.name));
  if (list.length === 0) return 0;
  const shown = list.length >= IMPORT_PROGRESS_FROM ? progress : null;
  let done = 0;
  shown?.show(0, list.length);
  // Each file's { name, content }, or null when it could not be read.
  const read = new Array(list.length).fill(null);
  let next = 0;
  const reader = async () => {
    while (next < list.length) {
      const k = next;
      next += 1;
      try {
        read[k] = { name: list[k].name, content: await list[k].text() };
      } catch {
        // named in the report below
      }
      done += 1;
      shown?.show(done, list.length);
    }
  };
  await Promise.all(Array.from({ length: Math.min(IMPORT_READS_AT_ONCE, list.length) }, reader));
  const readable = read.filter((r) => r !== null);
  const unreadable = list.filter((_, k) => read[k] === null).map((file) => file.name);
  let count = 0;
  try {
    // The last count is on screen before the notes are created.
    await shown?.whenShown();
    for (const [k, part] of importParts(readable).entries()) {
      if (k > 0) await nextTask();
      count += importMarkdownFiles(part);
    }
  } finally {
    shown?.hide();
  }
  if (count > 0) alertDialog({ title: 'Import terminé', message: importMessage(count) });
  if (unreadable.length > 0) {
    alertDialog({
      title: 'Fichiers illisibles',
      message: `Ces fichiers n'ont pas pu être lus : ${unreadable.join(', ')}.`,
    });
  }
  return count;
}
