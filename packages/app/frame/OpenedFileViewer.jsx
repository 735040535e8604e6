// Read-only preview of a Markdown file opened from the command line: not built yet.

/** The preview of an opened file; shows nothing so far. */
export function OpenedFileViewer() {
  return null;
}
