/** This device's presence: one awareness object for the page, handed to every connection. */
import { Awareness } from 'y-protocols/awareness';
import { workspaceDoc } from '../document/doc.js';

export const AWARENESS_COLOURS = Object.freeze(['#4c8cff', '#9b8cff', '#3e8e5a', '#d9a441', '#62c3d6', '#e0637c']);

let awareness = null;

/** The page's presence object, made on first use and kept for the page's life. */
export function getAwareness() {
  awareness ??= new Awareness(workspaceDoc);
  return awareness;
}

/** The text's 31-based hash, wrapped to a signed 32-bit integer. */
export function nameHash(text) {
  let h = 0;
  for (let i = 0; i < text.length; i += 1) h = (Math.imul(h, 31) + text.charCodeAt(i)) | 0;
  return h;
}

/** The colour of a name; the absolute value of −2³¹ is taken without overflow. */
export function awarenessColour(name) {
  return AWARENESS_COLOURS[Math.abs(nameHash(name)) % AWARENESS_COLOURS.length];
}

/** Publishes `name` and its colour in this device's presence field `user`. */
export function setPresenceUser(name) {
  getAwareness().setLocalStateField('user', { name, color: awarenessColour(name) });
}
