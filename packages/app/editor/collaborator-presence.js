/**
 * The page's presence as the collaborators' cursors read it: other devices' states pass through
 * a reader, so that only a short text name, a hex colour and two position records reach the
 * cursors' markup and styles.
 */
import * as Y from 'yjs';
import { getAwareness } from '../workspace/sync/presence.js';

const HEX_COLOUR = /^#[0-9a-fA-F]{6}$/;
const MAX_NAME_LENGTH = 60;
const DEFAULT_NAME = 'Anonyme';
const DEFAULT_COLOUR = '#4c8cff';

const isRecord = (value) => value != null && typeof value === 'object' && !Array.isArray(value);

function readUser(user) {
  const name = isRecord(user) && typeof user.name === 'string' && user.name.trim() !== '' ? user.name.slice(0, MAX_NAME_LENGTH) : DEFAULT_NAME;
  const color = isRecord(user) && typeof user.color === 'string' && HEX_COLOUR.test(user.color) ? user.color : DEFAULT_COLOUR;
  return { name, color, colorLight: `${color}33` };
}

const isCount = (value) => Number.isSafeInteger(value) && value >= 0;

function readId(id) {
  return isRecord(id) && isCount(id.client) && isCount(id.clock) ? { client: id.client, clock: id.clock } : null;
}

function readPosition(position) {
  if (!isRecord(position)) return null;
  const type = readId(position.type);
  const item = readId(position.item);
  const tname = typeof position.tname === 'string' ? position.tname : null;
  if (!type && !item && tname === null) return null;
  const assoc = position.assoc === -1 ? -1 : 0;
  return Y.createRelativePositionFromJSON({ type, item, tname, assoc });
}

function readCursor(cursor) {
  if (!isRecord(cursor)) return null;
  const anchor = readPosition(cursor.anchor);
  const head = readPosition(cursor.head);
  return anchor && head ? { anchor, head } : null;
}

/** A remote presence state reduced to the fields the cursors use. */
export function readPresenceState(state) {
  if (!isRecord(state)) return { user: readUser(null), cursor: null };
  return { user: readUser(state.user), cursor: readCursor(state.cursor) };
}

let presence = null;

/** The presence object handed to every note editor; the same for the page's life. */
export function collaboratorPresence() {
  if (presence) return presence;
  const awareness = getAwareness();
  presence = {
    doc: awareness.doc,
    get clientID() {
      return awareness.clientID;
    },
    getLocalState: () => awareness.getLocalState(),
    setLocalStateField: (field, value) => awareness.setLocalStateField(field, value),
    getStates() {
      const states = new Map();
      awareness.getStates().forEach((state, client) => {
        states.set(client, client === awareness.clientID ? state : readPresenceState(state));
      });
      return states;
    },
    on: (event, listener) => awareness.on(event, listener),
    off: (event, listener) => awareness.off(event, listener),
  };
  return presence;
}
