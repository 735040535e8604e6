/** The one shared workspace document and its five top-level maps. */
import * as Y from 'yjs';

export const workspaceDoc = new Y.Doc();

export const notesMap = workspaceDoc.getMap('notes');
export const foldersMap = workspaceDoc.getMap('folders');
export const contentsMap = workspaceDoc.getMap('contents');
export const attachmentsMap = workspaceDoc.getMap('attachments');
export const boardsMap = workspaceDoc.getMap('boards');

/** Runs `fn` as one document transaction; a call inside another transaction joins it. */
export function transact(fn) {
  let result;
  workspaceDoc.transact(() => {
    result = fn();
  });
  return result;
}
