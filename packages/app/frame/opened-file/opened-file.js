// The Markdown file named on the desktop program's command line, as the page receives it.

/** The event that brings the file of a later launch. */
export const OPENED_FILE_EVENT = 'opened-file';

const FALLBACK_NAME = 'document.md';

/** An `OpenedFile` { name, path, content } read from the desktop program, or null when it is none. */
export function readOpenedFile(value) {
  if (!value || typeof value !== 'object' || typeof value.content !== 'string') return null;
  const name = typeof value.name === 'string' && value.name !== '' ? value.name : FALLBACK_NAME;
  const path = typeof value.path === 'string' ? value.path : name;
  return { name, path, content: value.content };
}

let pendingFile = null;

/**
 * The file pending at start, asked of the desktop program once per page: the program hands it
 * over only once, so a second mount of the viewer must get the same answer. Null on any failure.
 */
export function takeOpenedFile() {
  pendingFile ??= import('../../platform/bridge/core.js')
    .then(({ invoke }) => invoke('take_opened_file'))
    .then(readOpenedFile)
    .catch(() => null);
  return pendingFile;
}

/** Subscribes to the files of later launches; resolves with the function that ends the subscription. */
export async function listenForOpenedFiles(onFile) {
  const { listen } = await import('../../platform/bridge/event.js');
  return listen(OPENED_FILE_EVENT, (message) => {
    const file = readOpenedFile(message?.payload);
    if (file) onFile(file);
  });
}
