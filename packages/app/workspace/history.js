// Version history of the notes: not built yet; startHistoryCapture does nothing so far.

/** Starts capturing snapshots of changed notes. */
export function startHistoryCapture() {}
