// Pasted and dropped images, kept in the workspace document and referred to as "assets/<name>".
import * as Y from 'yjs';
import { attachmentsMap, transact } from '../document/doc.js';
import { newId } from '../document/ids.js';
import { readTime } from '../document/records.js';

export const ATTACHMENTS_DIR = 'assets';

export const MIME_EXTENSIONS = Object.freeze({
  'image/png': 'png',
  'image/jpeg': 'jpg',
  'image/gif': 'gif',
  'image/webp': 'webp',
  'image/svg+xml': 'svg',
  'image/avif': 'avif',
});

const DEFAULT_EXTENSION = 'png';
const UNREADABLE_IMAGE = 'Image illisible.';
const DATA_URL_RE = /^data:([^;,]+)(;base64)?,([\s\S]*)$/;
// Records arrive from other devices: only image types and Base64 data are read. Any stored name
// resolves a reference, being only a key here; files are written only under names this store makes.
const NAME_RE = /^(?:[0-9a-f]{8}-[0-9a-f]{3}|\d{1,16})\.(?:png|jpg|gif|webp|svg|avif)$/;
const IMAGE_MIME_RE = /^image\/[a-z0-9][a-z0-9.+-]*$/i;
const BASE64_RE = /^[A-Za-z0-9+/]+={0,2}$/;

let lastFallbackStamp = 0;

/** The file extension used for an image type; unknown types get "png". */
export function extensionForMime(mime) {
  return MIME_EXTENSIONS[String(mime ?? '').toLowerCase()] ?? DEFAULT_EXTENSION;
}

function randomNameStem() {
  try {
    return newId().slice(0, 12);
  } catch {
    return null; // no random generator on this platform
  }
}

// Milliseconds since the epoch, moved on when several images arrive within one millisecond.
function fallbackNameStem() {
  lastFallbackStamp = Math.max(Date.now(), lastFallbackStamp + 1);
  return String(lastFallbackStamp);
}

/** A new attachment name for an image type, not yet used in the document. */
export function newAttachmentName(mime) {
  const ext = extensionForMime(mime);
  for (;;) {
    const name = `${randomNameStem() ?? fallbackNameStem()}.${ext}`;
    if (!attachmentsMap.has(name)) return name;
  }
}

function isBase64(data) {
  return data.length > 0 && data.length % 4 === 0 && BASE64_RE.test(data);
}

function utf8ToBase64(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  const CHUNK = 0x8000;
  for (let i = 0; i < bytes.length; i += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + CHUNK));
  }
  return btoa(binary);
}

/** Stores an image given as a data address and returns its "assets/<name>" reference. */
export function storeImageDataUrl(dataUrl) {
  const match = DATA_URL_RE.exec(String(dataUrl ?? ''));
  if (!match) throw new Error(UNREADABLE_IMAGE);
  const [, mime, base64Flag, payload] = match;
  const data = base64Flag ? payload : utf8ToBase64(decodeURIComponent(payload));
  if (!IMAGE_MIME_RE.test(mime) || !isBase64(data)) throw new Error(UNREADABLE_IMAGE);
  return transact(() => {
    const name = newAttachmentName(mime);
    const record = new Y.Map();
    attachmentsMap.set(name, record);
    record.set('mime', mime);
    record.set('data', data);
    record.set('createdAt', Date.now());
    return `${ATTACHMENTS_DIR}/${name}`;
  });
}

function readField(record, key) {
  if (record instanceof Y.Map) return record.get(key);
  if (record && typeof record === 'object') return record[key];
  return undefined;
}

/** The stored image under a name, or null when it is missing or damaged. */
export function getAttachment(name) {
  if (typeof name !== 'string' || !attachmentsMap.has(name)) return null;
  const record = attachmentsMap.get(name);
  const mime = readField(record, 'mime');
  const data = readField(record, 'data');
  if (typeof mime !== 'string' || typeof data !== 'string') return null;
  if (!IMAGE_MIME_RE.test(mime) || !isBase64(data)) return null;
  return { mime, data, createdAt: readTime(readField(record, 'createdAt')) };
}

/** The attachment name an image source refers to, or null. */
export function attachmentNameFromSrc(src) {
  let path = String(src ?? '').trim();
  if (path.startsWith('./')) path = path.slice(2);
  const prefix = `${ATTACHMENTS_DIR}/`;
  if (!path.startsWith(prefix)) return null;
  const name = path.slice(prefix.length);
  if (name === '' || name.includes('/') || name.includes('..')) return null;
  return name;
}

/** A data address for a stored attachment; any other source is returned unchanged. */
export function resolveAttachmentSrc(src) {
  const name = attachmentNameFromSrc(src);
  const attachment = name ? getAttachment(name) : null;
  if (!attachment) return src;
  return `data:${attachment.mime};base64,${attachment.data}`;
}

/** Every readable attachment stored under a name this store makes, as {name, mime, data}, in map order. */
export function listAttachments() {
  const list = [];
  attachmentsMap.forEach((_record, name) => {
    const attachment = NAME_RE.test(name) ? getAttachment(name) : null;
    if (attachment) list.push({ name, mime: attachment.mime, data: attachment.data });
  });
  return list;
}
