// An image file made into an attachment of the workspace and the Markdown line that shows it.
import { storeImageDataUrl } from '../../workspace/notes/attachments.js';
import { MISSING_SIDE, SVG_TYPE, svgSize } from './svg-size.js';

/** The longest side, in pixels, that a reduced image keeps. */
export const MAX_IMAGE_SIDE = 1600;
/** The largest image stored, in bytes of its decoded data. */
export const MAX_IMAGE_BYTES = 3 * 1024 * 1024;

const JPEG_QUALITY = 0.82;

const NOT_AN_IMAGE = "Ce fichier n'est pas une image.";
const UNREADABLE_FILE = 'Lecture du fichier impossible.';
const UNREADABLE_IMAGE = 'Image illisible.';
const NO_CANVAS = 'Compression indisponible.';
const TOO_HEAVY = 'Image trop lourde même après compression (max ~3 Mo). Réduisez-la avant de l’insérer.';

const LAST_EXTENSION_RE = /\.[^.]+$/;
// Brackets and parentheses would end the alt text or the address early; a backslash would escape
// the next character and control characters (line breaks among them) would split the line.
const ALT_BREAKING_RE = /[[\]()\\\p{Cc}]/gu;
const DEFAULT_ALT = 'image';

const isImageType = (type) => typeof type === 'string' && type.startsWith('image/');

/** The size of a data URL's payload once decoded, in bytes. */
export function dataUrlBytes(dataUrl) {
  return Math.floor((dataUrl.length - dataUrl.indexOf(',') - 1) * 0.75);
}

/** The alt text of an image file: its name without the last extension and without breaking characters. */
export function imageAltText(fileName) {
  const alt = String(fileName ?? '').replace(LAST_EXTENSION_RE, '').replace(ALT_BREAKING_RE, ' ').trim();
  return alt || DEFAULT_ALT;
}

/** Reads a file as a data URL. */
export function readFileAsDataUrl(file) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error(UNREADABLE_FILE)));
    reader.onerror = () => reject(new Error(UNREADABLE_FILE));
    reader.readAsDataURL(file);
  });
}

/** Decodes the image of a data URL. */
export function loadImage(dataUrl) {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(UNREADABLE_IMAGE));
    image.src = dataUrl;
  });
}

// A text that cannot be read gives an SVG no size of its own.
async function textOf(file) {
  try {
    return await file.text();
  } catch {
    return '';
  }
}

function encode(canvas, type) {
  if (type === SVG_TYPE || type === 'image/png' || type === 'image/webp') {
    const png = canvas.toDataURL('image/png');
    if (dataUrlBytes(png) <= MAX_IMAGE_BYTES) return png;
  }
  return canvas.toDataURL('image/jpeg', JPEG_QUALITY);
}

// Redraws an image that is an SVG, too large in pixels or too heavy; any other stays byte for byte.
// An SVG is drawn at the size its own text gives: a browser's natural size of one is made up.
async function reduced(dataUrl, type, svgText) {
  const image = await loadImage(dataUrl);
  const svg = type === SVG_TYPE;
  const { width, height } = svg
    ? svgSize(svgText)
    : { width: image.naturalWidth || MISSING_SIDE, height: image.naturalHeight || MISSING_SIDE };
  const scale = Math.min(1, MAX_IMAGE_SIDE / Math.max(width, height));
  if (!svg && scale >= 1 && dataUrlBytes(dataUrl) <= MAX_IMAGE_BYTES) return dataUrl;
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(width * scale));
  canvas.height = Math.max(1, Math.round(height * scale));
  const context = canvas.getContext('2d');
  if (!context) throw new Error(NO_CANVAS);
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  return encode(canvas, type);
}

/** Stores an image file as an attachment and answers its Markdown image line; rejects with a French message. */
export async function imageToMarkdown(file) {
  const type = file?.type;
  if (!isImageType(type)) throw new Error(NOT_AN_IMAGE);
  const alt = imageAltText(file.name);
  const read = await readFileAsDataUrl(file);
  // A GIF is never redrawn, so that an animation survives.
  const svgText = type === SVG_TYPE ? await textOf(file) : '';
  const dataUrl = type === 'image/gif' ? read : await reduced(read, type, svgText);
  if (dataUrlBytes(dataUrl) > MAX_IMAGE_BYTES) throw new Error(TOO_HEAVY);
  return `![${alt}](${storeImageDataUrl(dataUrl)})`;
}

/** The image files among a transfer's files, or else among its items of kind "file". */
export function collectImageFiles(items, files) {
  const direct = Array.from(files ?? []).filter((file) => isImageType(file?.type));
  if (direct.length > 0) return direct;
  const fromItems = [];
  for (const item of Array.from(items ?? [])) {
    if (item?.kind !== 'file' || !isImageType(item.type)) continue;
    const file = item.getAsFile?.();
    if (file) fromItems.push(file);
  }
  return fromItems;
}
