// The document relay: the workspace room over one WebSocket per device, kept by the y-websocket
// server utilities. The upgrade is refused unless it presents a session.
import { WebSocketServer } from 'ws';

export const ROOM = 'orvanne';
const ROOM_PATH = `/${ROOM}`;
/** Close code for a socket whose session ended: y-websocket clients do not retry 4400-4499. */
const SESSION_ENDED_CODE = 4401;

const STATUS_TEXT = { 401: 'Unauthorized', 403: 'Forbidden', 404: 'Not Found' };

let relayCount = 0;
// Loaded on the first socket: the utilities load yjs, which a process that never relays (a
// benchmark holding yjs's other build) must not load a second time.
let utilities = null;
const loadUtilities = () => (utilities ??= import('@y/websocket-server/utils'));
let updates = null;
const loadUpdates = () => (updates ??= Promise.all([import('yjs'), import('lib0/decoding'), import('lib0/encoding')]));

// y-websocket's message of the sync protocol, and its kinds that carry an update.
const SYNC_MESSAGE = 0;
const SYNC_STEP_2 = 1;
const SYNC_UPDATE = 2;

/**
 * The utilities send every change of the room to every device, the one it came from included: a
 * device that sends its whole workspace on connecting would read it all back, holding its page for
 * the better part of a second. While a device's own message is handled, what goes back to it is cut
 * to the part of the change it does not hold (none but for changes that waited for its message).
 */
function withoutOwnUpdates(ws, [Y, decoding, encoding]) {
  // The device's state vector as far as its message shows it, while that message is handled.
  let own = null;
  const updateOf = (message) => {
    const decoder = decoding.createDecoder(message);
    if (decoding.readVarUint(decoder) !== SYNC_MESSAGE) return null;
    const kind = decoding.readVarUint(decoder);
    return kind === SYNC_STEP_2 || kind === SYNC_UPDATE ? decoding.readVarUint8Array(decoder) : null;
  };
  ws.on('message', (data) => {
    try {
      const update = updateOf(new Uint8Array(data));
      own = update && Y.encodeStateVectorFromUpdate(update);
    } catch {
      own = null;
    }
  });
  const send = ws.send.bind(ws);
  ws.send = (message, ...rest) => {
    let update = null;
    try {
      update = own && updateOf(message);
    } catch {
      update = null;
    }
    if (!update) return send(message, ...rest);
    const encoder = encoding.createEncoder();
    encoding.writeVarUint(encoder, SYNC_MESSAGE);
    encoding.writeVarUint(encoder, SYNC_UPDATE);
    encoding.writeVarUint8Array(encoder, Y.diffUpdate(update, own));
    return send(encoding.toUint8Array(encoder), ...rest);
  };
  // Registered after the utilities' own listener: the message has been handled.
  return () => ws.on('message', () => {
    own = null;
  });
}

/**
 * A relay for the room. `sessionOf(req, url)` names the session presented, or null;
 * `allowRequest(req)` says whether the host and origin may reach the room at all.
 */
export function createRelay({ sessionOf, allowRequest }) {
  // The utilities keep one table of documents per process; a name of this relay's own keeps
  // the rooms of servers sharing a process (the tests) apart.
  relayCount += 1;
  const docName = `${process.pid}.${relayCount}/${ROOM}`;
  const wss = new WebSocketServer({ noServer: true });
  const socketsBySession = new Map();

  function track(session, ws) {
    if (!socketsBySession.has(session)) socketsBySession.set(session, new Set());
    const sockets = socketsBySession.get(session);
    sockets.add(ws);
    ws.on('close', () => {
      sockets.delete(ws);
      if (sockets.size === 0 && socketsBySession.get(session) === sockets) socketsBySession.delete(session);
    });
  }

  return {
    /** Handles an HTTP upgrade request. */
    upgrade(req, socket, head) {
      socket.on('error', () => {});
      let url;
      try {
        url = new URL(req.url, 'http://x');
      } catch {
        refuse(socket, 404);
        return;
      }
      if (url.pathname !== ROOM_PATH) return refuse(socket, 404);
      if (!allowRequest(req)) return refuse(socket, 403);
      const session = sessionOf(req, url);
      if (!session) return refuse(socket, 401);
      Promise.all([loadUtilities(), loadUpdates()])
        .then(([{ setupWSConnection }, modules]) => {
          // The session may have ended while the utilities loaded.
          if (sessionOf(req, url) !== session) return refuse(socket, 401);
          wss.handleUpgrade(req, socket, head, (ws) => {
            track(session, ws);
            const handled = withoutOwnUpdates(ws, modules);
            setupWSConnection(ws, req, { docName });
            handled();
          });
        })
        .catch(() => socket.destroy());
    },

    /** Closes the sockets opened with a session that has just ended. */
    endSession(session) {
      for (const ws of socketsBySession.get(session) ?? []) ws.close(SESSION_ENDED_CODE, 'session ended');
    },

    /** Drops every socket and forgets the room's document. */
    async close() {
      const closed = [...wss.clients].map((ws) => new Promise((resolve) => ws.once('close', resolve)));
      for (const ws of wss.clients) ws.terminate();
      await Promise.all(closed);
      wss.close();
      if (!utilities) return;
      const { docs } = await utilities;
      const doc = docs.get(docName);
      if (doc) {
        docs.delete(docName);
        doc.destroy();
      }
    },
  };
}

function refuse(socket, status) {
  socket.end(`HTTP/1.1 ${status} ${STATUS_TEXT[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
}
