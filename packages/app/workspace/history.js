// Version history of the notes: not built yet; the capture observes nothing so far.
import { workspaceDoc } from './doc.js';

/** Captures snapshots of the changed notes of `doc`, as a provider of the document. */
export class HistoryCapture {
  constructor(doc) {
    this.doc = doc;
  }

  /** Stops capturing. */
  destroy() {}
}

let capture = null;

/** Installs the capture of the workspace document, once per page. */
export function startHistoryCapture() {
  capture ??= new HistoryCapture(workspaceDoc);
  return capture;
}
