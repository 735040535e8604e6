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
      loadUtilities()
        .then(({ setupWSConnection }) => {
          // The session may have ended while the utilities loaded.
          if (sessionOf(req, url) !== session) return refuse(socket, 401);
          wss.handleUpgrade(req, socket, head, (ws) => {
            track(session, ws);
            setupWSConnection(ws, req, { docName });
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
