/** The short text hash that tells whether a file or a note changed since the mirror last saw it. */

/** "<32-bit djb2 hash of the UTF-16 code units>:<length>"; "5381:0" for the empty text. */
export function contentHash(text) {
  let h = 5381;
  for (let i = 0; i < text.length; i++) h = (Math.imul(h, 33) + text.charCodeAt(i)) | 0;
  return `${h >>> 0}:${text.length}`;
}
