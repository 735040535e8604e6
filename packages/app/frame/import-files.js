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
export const IMPORT_READ_BATCH = 32;

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * Imports the Markdown and text files of a list as notes at the root and tells the user how many.
 * Files that cannot be read are named in a second message; the others are imported all the same.
 * The files are read a batch at a time, yielding to the page between batches; the notes are
 * created in one transaction. With many files, `progress` ({ show(done, total), whenShown(),
 * hide() }) follows the reading.
 */
export async function importFiles(files, { importMarkdownFiles, alertDialog, progress = null }) {
  const list = Array.from(files ?? []).filter((file) => isImportableName(file.name));
  if (list.length === 0) return 0;
  const shown = list.length >= IMPORT_PROGRESS_FROM ? progress : null;
  let done = 0;
  shown?.show(0, list.length);
  const readOne = async (file) => {
    try {
      return { name: file.name, content: await file.text() };
    } finally {
      done += 1;
      shown?.show(done, list.length);
    }
  };
  const read = [];
  for (let start = 0; start < list.length; start += IMPORT_READ_BATCH) {
    if (start > 0) await nextTask();
    read.push(...(await Promise.allSettled(list.slice(start, start + IMPORT_READ_BATCH).map(readOne))));
  }
  const readable = read.filter((r) => r.status === 'fulfilled').map((r) => r.value);
  const unreadable = list.filter((_, k) => read[k].status === 'rejected').map((file) => file.name);
  let count = 0;
  try {
    // The last count is on screen before the notes are created, which holds the page a moment.
    await shown?.whenShown();
    count = readable.length > 0 ? importMarkdownFiles(readable) : 0;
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
