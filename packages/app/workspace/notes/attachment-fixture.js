/** Attachment records for tests, written straight into the document as another device would. */
import * as Y from 'yjs';
import { attachmentsMap, transact } from '../document/doc.js';

/** The Base64 of a 1×1 PNG image. */
export const TINY_PNG_BASE64 =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';

/** Empties the attachments of the shared document. */
export function clearAttachments() {
  transact(() => attachmentsMap.clear());
}

/** Writes a raw attachment record under a name, bypassing the store's checks. */
export function putRawAttachment(name, fields) {
  transact(() => {
    const record = new Y.Map();
    attachmentsMap.set(name, record);
    for (const [key, value] of Object.entries(fields)) record.set(key, value);
  });
}
